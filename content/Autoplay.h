#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

class PlayerControl;

// Plays the local soldier the way a player's fingers would, through the deploy bar's own
// buttons: once the soldier has a team and the bar is up, it picks a class on foot (a tanker
// stays one) and then presses deploy whenever the button lets it, again after each death. In
// play a tanker on foot gets into a tank within reach, and it turns to the nearest enemy it
// sees within 60 m and holds the fire button while it does. Each deploy and each death is
// logged. Once the soldier has first deployed it types the chat lines it was given into the
// HUD's chat field, in order, each once the field takes a line again, and logs each by its
// number. It lives across scene loads, so it plays every match of the run.
struct AutoplayOrders {
  std::vector<std::string> say;
  // Deploys and then keeps its hands off: a staged picture wants the soldier where it
  // deployed, unseen by the enemy its shots would call.
  bool standStill = false;
};

class Autoplay : public Component {
 public:
  // Makes the player, kept across scene loads.
  static void Begin(AutoplayOrders orders = {});
  void Update() override;
  void OnDisable() override;

 private:
  // Turns toward an enemy in sight and holds the fire button while there is one.
  void Fight(PlayerControl& local);
  void HoldFire(bool hold);
  void Say();

  // A tanker on foot gets into a tank within reach.
  void BoardNearbyTank(const PlayerControl& local);
  bool classPicked_ = false;
  bool boardingLogged_ = false;
  bool wasReady_ = false;
  bool firing_ = false;
  bool deployed_ = false;
  AutoplayOrders orders_;
  size_t said_ = 0;
};
