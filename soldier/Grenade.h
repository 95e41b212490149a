#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

class CanvasGroup;
class Collider;
class NpcControl;
class Object;
class PlayerControl;
class Rigidbody;

// A thrown grenade, made per throw: its model, body and fuse, who threw it, and the
// on-screen warning that shows it near the camera. The thrower's real grenade reports its
// blast when the fuse ends; the copies elsewhere only fly (fuse 999) and are taken away.
class Grenade : public Component {
 public:
  using GrenadeModel = ::GrenadeModel;

  // The weapon id of its explosion and the index of its warning icon.
  GrenadeModel model = GrenadeModel::MK2;
  Ref<Object> grenadeGraphics;
  Ref<Rigidbody> _rigid;
  Ref<Collider> _col;
  // Fuse in seconds: 3 on the thrower's grenade, 999 on copies.
  float timer = 3.f;
  // A dummy never explodes and shows no warning.
  bool isDummy = true;
  Ref<Object> grenadeIcon;
  Ref<PlayerControl> theOwner;
  Ref<NpcControl> theBotOwner;

  // Where the warning stands on a screen of `width` x `height` (bottom-left origin) for a
  // point whose direction from the camera makes `angle` degrees with its forward axis:
  // the bottom centre beyond 40 degrees, else the projected point kept off the edges.
  static Vector3 IndicatorPoint(float angle, Vector3 projected, int width, int height);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateIndicator();
  // The blast's report from the local player's object; the grenade goes either way.
  void SendExplosion();
  void DestroyIndicator();

  Ref<Object> grenadeIconArrow;
  Ref<CanvasGroup> grenadeIconCG;
  bool _explosionSent = false;
};
