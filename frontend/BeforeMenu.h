#pragma once
#include <string>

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
  // The privacy policy page the terms panel links to.
  std::string policyAddress;

  void ShowPolicy();
  void AcceptTerms();
  void QuitGame();
  void Start() override;
  void Update() override;

 private:
  Routine StartUp();
};
