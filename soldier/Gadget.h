#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"
#include "soldier/ArmsShared.h"

class Animator;
class AudioClip;
class Object;
class ParticleSystem;
class PlayerCombat;
class PlayerControl;
class Renderer;
class Rigidbody;

// A launcher or a pouch: the values its template sets (rate, the round's damage, speed and
// range, ammunition, sounds, the parts it poses and shows) and the state of its trigger and
// reload. Held pouches act as gadgets with their template values.
class Gadget : public Component {
 public:
  GadgetModel model = GadgetModel::Bazooka;
  // Every class role whose name it contains may take the gadget.
  std::string allowedClass = "assault";
  // Rounds per second.
  int fireRate = 1;
  // The impulse given to the round.
  int bulletSpeed = 300;
  // Metres.
  int range = 9999;
  int damage = 30;
  // Field-of-view divisor while aiming.
  float magnification = 1.5f;
  int aimFOV = 30;
  float aimZoffset = 0.4f;
  // x sideways kick; y vertical kick; z backward kick.
  Vector3 forces;
  bool isReloading = false;
  float fireCoolDown = 0.f;
  // Rounds in the launcher and spare rounds.
  int ammo = 8;
  int mag = 40;
  int MAG_SIZE = 0;
  int CLIP_SIZE = 0;
  std::shared_ptr<AudioClip> reloadSound;
  std::shared_ptr<AudioClip> gadgetSoundSub;
  std::shared_ptr<AudioClip> gadgetSoundClose;
  std::shared_ptr<AudioClip> gadgetSoundTail;
  std::shared_ptr<AudioClip> gadgetSoundDistant;
  Ref<Object> firePoint;
  Ref<ParticleSystem> muzzleFlash;
  Ref<Rigidbody> _rigidbody;
  // The gadget's own states: model name + "_Shoot", "_Empty", "_Reload", "_Idle".
  Ref<Animator> _anim;
  std::vector<Ref<Renderer>> gadgetRender;
  Ref<PlayerControl> _player;
  // A prop's hand pose and its pose while sprinting, local to the hand.
  Vector3 myPropPos, myPropRot;
  Vector3 myRunPos, myRunRot;

  // The magazine size and spare rounds of the template; in a match of more than one player
  // the launchers that are replayed on other copies carry 2 spare rounds.
  void GetAmmoRef();
  // Puts a prop in its hand pose.
  void FixGadgetPosition();
  // The shot step, each frame, as a weapon's without bolt, heat or magazine drop.
  void GadgetShoot();
  void GadgetReload();
  // Launches its round along `direction`; the local player's bursts where it lands.
  void FireBullet(Vector3 direction);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  PlayerCombat* Combat() const;
  bool IsOwnersItem() const;
  void Shoot();
  void ShootSFX();
  ArmsShared::Report ShotReport() const;
  Routine ReloadIt();
};
