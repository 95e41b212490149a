#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "match/SharedTypes.h"

class CanvasGroup;
class Collider;
class NpcControl;
class Object;
class PlayerControl;
class Rigidbody;

// A thrown grenade, made per throw: its model, body and fuse, who threw it, and the
// on-screen warning that shows it near the camera.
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

 private:
  Ref<Object> grenadeIconArrow;
  Ref<CanvasGroup> grenadeIconCG;
  bool _explosionSent = false;
};
