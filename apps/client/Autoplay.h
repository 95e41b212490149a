#pragma once
#include "engine/core/Component.h"

// Plays the local soldier the way a player's fingers would, through the deploy bar's own
// buttons: once the soldier has a team and the bar is up, it picks a class on foot and then
// presses deploy whenever the button lets it, again after each death. Each deploy and each
// death is logged. It lives across scene loads, so it plays every match of the run.
class Autoplay : public Component {
 public:
  // Makes the player, kept across scene loads.
  static void Begin();
  void Update() override;

 private:
  bool classPicked_ = false;
  bool wasReady_ = false;
};
