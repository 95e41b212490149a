#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"
#include "soldier/ArmsShared.h"

class Animator;
class AudioClip;
class AudioSource;
class Object;
class ParticleSystem;
class PlayerCombat;
class PlayerControl;
class Renderer;
class Rigidbody;

enum class WeaponFireMode { Single = 0, SemiAuto = 1, FullAuto = 2 };

// A firearm: the values its template sets (rates, damage, ammunition, sights, sounds, the
// parts it poses and shows) and the state of its trigger, reload, bolt and heat. Templates
// exist for the owner's first-person weapon and for the prop in a soldier's hand.
class Weapon : public Component {
 public:
  enum class WeaponClass { sideArm = 0, primary = 1 };
  // Their names are the loadout's sight values.
  enum class WeaponSightTypes { patridge = 0, pitchfork = 1, triangle = 2, scope = 3 };
  struct WeaponSight {
    WeaponSightTypes type = WeaponSightTypes::patridge;
    Ref<Object> sightObj;
  };

  WeaponClass weaponClass = WeaponClass::sideArm;
  // Every class role whose name it contains may take the weapon.
  std::string allowedClass = "assault";
  WeaponModel model = WeaponModel::M1915;
  WeaponFireMode fireMode = WeaponFireMode::Single;
  // Rounds per second.
  int fireRate = 1;
  // The impulse given to the bullet.
  int bulletSpeed = 300;
  // Metres.
  int range = 9999;
  // Base damage of a hit; the template sets it, the fire-mode switch changes it.
  int damage = 30;
  // Field-of-view divisor while aiming.
  float magnification = 1.5f;
  int aimFOV = 30;
  float aimZoffset = 0.4f;
  bool boltAction = false;
  float bulletShellDelay = 0.f;
  // Entry 1, when a scope, is the telescopic sight with its picture.
  std::vector<WeaponSight> weaponSights;
  Vector3 scopeAimOffset;
  Ref<Object> shellHatchObject;
  // 0..1.
  float overHeat = 0.f;
  bool overHeated = false;
  // A weapon without heat smoke never heats.
  Ref<ParticleSystem> overHeatParticle;
  Ref<AudioSource> overHeatSound;
  std::vector<Ref<Object>> bipod;
  // x sideways kick; y vertical kick and recoil pitch factor; z backward kick.
  Vector3 forces;
  bool isReloading = false;
  bool isBoltAction = false;
  float fireCoolDown = 0.f;
  int MAG_SIZE = 0;
  int CLIP_SIZE = 0;
  // Rounds in the magazine and spare rounds.
  int ammo = 8;
  int mag = 40;
  bool hasSoundLoop = false;
  float pitchOffset = 0.f;
  std::shared_ptr<AudioClip> reloadSound;
  std::shared_ptr<AudioClip> weaponSoundSub;
  std::shared_ptr<AudioClip> weaponSoundClose;
  std::shared_ptr<AudioClip> weaponSoundTail;
  std::shared_ptr<AudioClip> weaponSoundDistant;
  std::shared_ptr<AudioClip> boltActionSound;
  // The fire-mode switch's reports: [0] full-automatic, [1] semi-automatic.
  std::vector<std::shared_ptr<AudioClip>> extraSounds;
  Ref<Object> firePoint;
  // The magazine or clip that falls out.
  Prefab shellCase;
  // Where casings and magazines leave the weapon.
  Ref<Object> shellPos;
  Ref<ParticleSystem> muzzleFlash;
  Ref<Rigidbody> _rigidbody;
  // The weapon's own states: model name + "_Shoot", "_Empty", "_Reload", "_Bolt_Action", "_Idle".
  Ref<Animator> _anim;
  std::vector<Ref<Renderer>> weaponRender;
  Ref<PlayerControl> _player;
  // A prop's hand pose and its pose while sprinting, local to the hand.
  Vector3 myPropPos, myPropRot;
  Vector3 myRunPos, myRunRot;

  // ---- rules ----
  // With the network optimisation on, an automatic weapon sends no shot command when the
  // rounds left are a multiple of 3 (the MG42 of 10): a third (a tenth) fewer commands.
  static bool ThinsShot(WeaponModel model, int roundsLeft);
  // The magazine and spare rounds after a reload.
  static std::pair<int, int> Refill(int ammo, int mag, int magSize);
  // Mostly the template's, but the BAR's semi-automatic mode hits harder than its template.
  static int TopDamage(WeaponModel model, int templateDamage);

  int GetDamage() const { return damage; }
  // The magazine size and spare rounds of the template.
  void GetAmmoRef();
  // The loadout's magnification and sight, for a primary weapon of an allowed class.
  void GetAttachments();
  // The BAR's switch between full and semi-automatic fire; other models ignore it.
  void SwitchFireMode();
  // Puts a prop in its hand pose.
  void FixWeaponPosition();
  // The shot step, each frame: the owner's held weapon fires while the trigger timer runs,
  // another copy's prop only sounds and animates.
  void WeaponShoot();
  void WeaponReload();
  // Launches a pooled bullet along `direction`; only the local player's reports hits.
  void FireBullet(Vector3 direction);
  // The report loop stops at once.
  void ForceStopSound();
  // The looped report of a burst begins, unless it runs already.
  void GunSoundBegan();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  PlayerCombat* Combat() const;
  // The first-person item of the local player, as opposed to a prop.
  bool IsOwnersItem() const;
  void Shoot();
  void ShootAnim();
  void ShootSFX();
  ArmsShared::Report ShotReport();
  void GunSoundEnd();
  void CheckEmpty();
  void UpdateScope();
  Routine ReloadIt();
  Routine InvokeBoltAction();
  Routine DropShell(float delay);
  Routine DropShellCase(Prefab shell, float delay);

  bool needBoltAction = false;
  Ref<Object> scopeScreen;
  bool startedGunSound = false;
  bool droppedShellCase = false;
};

// The loadout's sight value of a sight type.
std::string EnumName(Weapon::WeaponSightTypes type);
