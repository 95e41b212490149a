#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasGroup;
class Text;

// A short pop-up text: it grows in, rises and fades over about one second of game time,
// then removes itself.
class ScreenMessage : public Component {
 public:
  Ref<Text> txt;
  Ref<CanvasGroup> cg;
  float fadeTimer = 5.f;

  void Update() override;
};
