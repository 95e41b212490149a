#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class NpcControl;
class Object;
class PlayerControl;
class Rigidbody;

// A pooled projectile: what its launch sets (damage, impulse, range, weapon, cause), its body
// and tracer, and the state of its flight.
class Bullet : public Component {
 public:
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

 private:
  float traveledDist = 0.f;
  // Squared distance from the match's active camera.
  float playerDist = 0.f;
  Ref<PlayerControl> _myPlayer;
  Ref<NpcControl> _myNpc;
  bool ricochet = false;
  bool hitWater = false;
  Vector3 _initedPos;
  float timer = 0.f;
};
