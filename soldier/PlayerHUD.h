#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CanvasGroup;
class PlayerControl;

// The local player's screen over the match: for now the full-screen black fade that the
// death, deploy and seat sequences share.
class PlayerHUD : public Component {
 public:
  static constexpr const char* BLACK_SCREEN = "_BlackScreen";
  // The fade's speed, in alpha a second.
  static constexpr float FADE_SPEED = 6.f;

  Ref<PlayerControl> playerControl;
  Ref<CanvasGroup> blackScreen;

  // The owner's set-up: finds its screen elements in the match scene by name.
  void Setup();
  // The fade's alpha, 0..1. It is kept here, so a fade runs its course where no screen
  // element shows it (the dedicated server, a headless client).
  float BlackScreen() const { return blackScreenAlpha_; }
  void SetBlackScreen(float alpha);

 private:
  float blackScreenAlpha_ = 0.f;
};
