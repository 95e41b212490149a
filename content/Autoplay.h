#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

class GameManager;
class PlayerControl;

// Plays the local soldier the way a player's fingers would, through the deploy bar's own
// buttons and the on-screen stick and look axes: once the soldier has a team and the bar is
// up, it chooses a class on foot (a tanker stays one) and presses its button until the game
// answers, then presses deploy whenever the button lets it, again after each death. In play
// a tanker on foot gets into a tank within reach, and it turns to the nearest enemy it sees
// within 60 m and holds the fire button while it does; with none in sight and on foot it
// turns toward and walks to the nearest flag its team does not hold (in a team match, to
// points near its own base). Its class, each deploy, each death, each new goal and the first
// 10 m walked of a life are logged. Once the soldier has first
// deployed it types the chat lines it was given into the HUD's chat field, in order, each once
// the field takes a line again, and logs each by its number. It lives across scene loads, so
// it plays every match of the run.
struct AutoplayOrders {
  std::vector<std::string> say;
  // Deploys and then keeps its hands off (no walking, no fighting, no boarding): a staged
  // picture wants the soldier where it deployed, unseen by the enemy its shots would call.
  bool standStill = false;
};

class Autoplay : public Component {
 public:
  // Makes the player, kept across scene loads.
  static void Begin(AutoplayOrders orders = {});
  void Update() override;
  void OnDisable() override;

 private:
  // Turns toward an enemy in sight and holds the fire button while there is one; whether
  // there is.
  bool Fight(PlayerControl& local);
  void HoldFire(bool hold);
  void Say();
  void Walk(const PlayerControl& local);
  // Lets go of the stick and the look.
  void Stand();
  // Where to walk next and its name for the log; none when there is nowhere to go.
  std::optional<std::pair<Vector3, std::string>> NextGoal(const PlayerControl& local) const;

  // Presses the button of the class it means to play; true once the game has answered.
  bool ChooseClass(const GameManager& match, const PlayerControl& local);
  // A tanker on foot gets into a tank within reach.
  void BoardNearbyTank(const PlayerControl& local);
  std::optional<std::string> wantedClass_;
  bool classTaken_ = false;
  bool boardingLogged_ = false;
  bool wasReady_ = false;
  bool firing_ = false;
  bool deployed_ = false;
  AutoplayOrders orders_;
  size_t said_ = 0;
  std::optional<Vector3> goal_;
  std::string goalName_;
  float goalTime_ = 0.f;
  Vector3 deployedAt_;
  bool walkLogged_ = false;
};
