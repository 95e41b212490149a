#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Object;
class Text;

// The start-up scene's controller: waits until the terms are accepted once, then loads the
// menu in the background (at once on the dedicated server).
class BeforeMenu : public Component {
 public:
  Ref<Object> acceptTerm;
  Ref<Text> loadingText;
  int loadProgress = 0;

  void AcceptTerms();
  void QuitGame();
  void Start() override;
  void Update() override;

 private:
  Routine StartUp();
};
