#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Image;
class Text;

// The loading overlay of a scene: a status text and a progress bar whose parent is the
// visible panel. Shown while a map loads, a player joins or the editor saves.
class LoadingUI : public Component {
 public:
  static inline thread_local LoadingUI* Instance = nullptr;

  Ref<Image> loadingBar;
  Ref<Text> loadingStatus;

  bool IsShowing() const { return isShowing; }
  // An empty status hides the panel; a max of 0 counts as 1.
  void Loading(std::string_view status, float current, float max);

  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

 private:
  bool isShowing = false;
};
