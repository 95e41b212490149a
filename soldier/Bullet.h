#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class NpcControl;
class Object;
class PlayerControl;
class Rigidbody;
struct Collision;

// A pooled projectile: what its launch sets (damage, impulse, range, weapon, cause), its body
// and tracer, and the state of its flight. Only the shooter's own device (the local player's,
// or the host for a bot) reports what it hits; elsewhere it only flies and leaves marks.
class Bullet : public Component {
 public:
  // The bullet's own scale when it leaves the muzzle.
  static constexpr Vector3 LAUNCH_SCALE{0.2f, 0.2f, 2.f};
  // The largest head bonus a hit can add.
  static constexpr int MAX_HEAD_BONUS = 49;

  int damage = 0;
  int speed = 10;
  // Metres from the launch point.
  float range = 999.f;
  // The firing weapon's model: the weapon id of the damage message.
  int weaponID = 0;
  DamageType damageType = DamageType::accident;
  // The visible tracer, a child of the bullet; the template sets it.
  Ref<Object> bulletGraphic;
  Ref<Rigidbody> bulletRigid;

  // ---- rules ----
  // The base roll of a hit: `damage` .. `damage` + `damage` / 5, the upper bound excluded.
  static int Roll(int damage);
  // A hit's damage from the base roll (`damage` .. `damage` + `damage` / 5, upper bound
  // excluded) and the fall-off factor at the travelled distance; the two marksman's rifles
  // keep their roll at any range.
  static int FallOffDamage(int rolled, int weaponID, float fallOff);
  // The head bonus of a player's bullet: h (25..49) shrinks with the distance, to 5 % from 95 m.
  static int HeadBonus(int h, float traveledDist);
  // Damage and head bonus as the message carries it: 0..255, never wrapped.
  static int ReportedDamage(int damage, int headBonus);
  // The most a bullet of a weapon with base damage `damage` can report.
  static int MaxReportedDamage(int damage);
  // The HUD's suppression a near miss adds at squared distance `playerDist` (within 10 m).
  static float NearMissSuppression(float playerDist);
  // Whether a bullet's shooter is hostile to the local player's team: an unknown shooter is,
  // and with a player and a bot both must be.
  static bool HostileTo(const std::string& localTeam, const PlayerControl* shooter, const NpcControl* botShooter);

  // Puts the bullet away: no velocity or spin, inactive.
  void DisableMe();
  // Ends a contact: on a bounce, one in ten ricochet on and are put away a little later.
  void DisableOrBounce(bool bounce);

  void OnEnable() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  // Launcher rounds and shells can switch to continuous collision once near the camera.
  void PrecisionRule();
  void Grow(bool tracer);
  void ShowSplash(Vector3 at);
  // The damage of a hit (roll, fall-off) before any head bonus.
  int RollDamage() const;
  void PlayerBulletHit(Object& root, bool head, int rolled);
  void BotBulletHit(Object& root, bool head, int rolled);
  void Burst(Vector3 at);
  void Impact(const Collision& collision, Object& root, bool ownHit);

  float traveledDist = 0.f;
  // Squared distance from the match's active camera.
  float playerDist = 0.f;
  Ref<PlayerControl> _myPlayer;
  Ref<NpcControl> _myNpc;
  bool ricochet = false;
  bool hitWater = false;
  Vector3 _initedPos;
  float timer = 0.f;
  // The flight's first contact has been handled.
  bool hit_ = false;
};
