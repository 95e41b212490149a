#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "match/NationObject.h"
#include "match/SharedTypes.h"

class AudioClip;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Bullet;
class BulletShell;
class Camera;
class Object;
class RenderTexture;
class Sprite;
class Texture2D;

// The asset library of a scene: the templates, icons, sounds and nations set on it, the
// round-robin pools of what appears often (bullets, casings, impacts, sound sources,
// explosion effects), the scene camera's home pose with the free-fly camera, the official
// maps and the cube textures. Pooled objects are made once when the scene starts, so that
// shots and blasts create nothing during play; a taken object is never given back, it
// simply comes round again.
class GameLibrary : public Component {
 public:
  // The first live library of a scene.
  static inline thread_local GameLibrary* Instance = nullptr;

  using Clips = std::vector<std::shared_ptr<AudioClip>>;
  using Icons = std::vector<std::shared_ptr<Sprite>>;
  using Textures = std::vector<std::shared_ptr<Texture2D>>;

  // The pool of one explosion template.
  struct ExplosionPool {
    // `grenade`, `shell` or `vehicleExplosion`.
    DamageType explosionType = DamageType::grenade;
    int explosionCycle = 0;
    std::vector<Ref<Object>> explosionPool;
  };
  enum class BulletNoiseType { crack = 0, dirt = 1 };

  static constexpr int BULLET_POOL_CLIENT_SIZE = 30;
  static constexpr int BULLET_POOL_SCENE_SIZE = 64;
  static constexpr int BULLET_SHELL_POOL_SIZE = 15;
  static constexpr int BULLET_IMPACT_POOL_SIZE = 5;
  static constexpr int AUDIO_POOL_SIZE = 10;
  static constexpr int EXPLOSION_POOL_SIZE = 10;

  // The scene's camera, taken from the main camera while unset, and its home pose (position,
  // Euler angles, field of view) remembered when it is found.
  Ref<Camera> sceneCamera;
  Vector3 sceneCamPos;
  Vector3 sceneCamRot;
  float sceneCamFov = 60.f;

  // The scope pictures: [0] normally, [1] at the ultra graphics level.
  std::vector<std::shared_ptr<RenderTexture>> scopeRenderers;
  // By WeaponModel: the owner's first-person weapons, and the props without firing logic.
  std::vector<Prefab> weapons;
  std::vector<Prefab> weaponsProp;
  // By GadgetModel, likewise.
  std::vector<Prefab> gadgets;
  std::vector<Prefab> gadgetsProp;
  // By GrenadeModel: 0 MK2 (team "Blue"), 1 M24 (team "Red").
  std::vector<Prefab> grenades;
  // Slot 1 the tank shell blast, slot 2 the vehicle explosion, slot 0 and any after 2 the
  // grenade blast.
  std::vector<Prefab> explosions;
  // One per entry of `explosions`, in the same order.
  std::vector<ExplosionPool> explosionsPool;
  // Slot 0 burns on a destroyed vehicle.
  std::vector<Prefab> fires;
  Icons gadgetVector;
  Icons weaponVector;
  // The loadout screen's optics (named for display), its magnification and its sights (the
  // second "_"-separated part of a sight's name is its sight type).
  Icons weaponVectorOptic;
  std::shared_ptr<Sprite> weaponVectorMagnification;
  Icons weaponVectorSight;
  // 0 grenade kill, 1 tank shell kill, 2 enter a vehicle, 3 cannon ammunition, 4 machine-gun
  // ammunition, 5 no gadget, 6 a seat without a weapon.
  Icons otherVectors;
  Prefab grenadeIndicatorPrefab;
  // By GrenadeModel.
  Icons grenadeVector;
  Prefab crosshair;
  // In the HUD's order: 0 blocked, 1 default, 2 cannon, 3 launcher.
  Textures crosshairTextures;
  // Each named after its class role.
  Textures classLabelTextures;
  std::shared_ptr<AudioMixer> mixer;
  // Vehicles address them by slot.
  std::vector<std::shared_ptr<AudioMixerGroup>> mixerGroups;
  // 0 and 1 falling cries (below and from a vertical speed of 7), 2 the charge whistle,
  // 3 the charge, 4 the repair.
  Clips otherSounds;
  // 0..2 blasts, 3 a vehicle's blast, 4 and 5 the close layer.
  Clips explosionSound;
  Clips fireSounds;
  // 0..3 brick, 4..8 wood.
  Clips debrisSounds;
  Clips fearScream;
  Clips deathScream;
  Clips footstepStone;
  Clips footstepConcrete;
  Clips weaponRattle;
  Clips weaponSwitch;
  Clips bulletRicochet;
  Clips bulletImpactDirt;
  Clips bulletImpactBody;
  Clips bulletShellCase;
  // Tank shell cases.
  Clips ShellCase;
  // The bullet damage factor over the travelled distance divided by 300.
  AnimationCurve bulletDamageFallOff;
  Prefab bullet;
  int bulletPoolClientCycle = 0;
  int bulletPoolSceneCycle = 0;
  Prefab bulletShell;
  int bulletShellPoolCycle = 0;
  std::vector<Ref<BulletShell>> bulletShellPool;
  Prefab bulletImpact_Default;
  int bulletImpact_DefaultPoolCycle = 0;
  std::vector<Ref<Object>> bulletImpact_DefaultPool;
  Prefab bulletImpact_Blood;
  int bulletImpact_BloodPoolCycle = 0;
  std::vector<Ref<Object>> bulletImpact_BloodPool;
  Prefab bulletImpact_WaterSplash;
  int bulletImpact_WaterSplashPoolCycle = 0;
  std::vector<Ref<Object>> bulletImpact_WaterSplashPool;
  std::shared_ptr<AudioClip> hitMarker;
  std::shared_ptr<AudioClip> hitMarkerHeadshot;
  // By NationID: 0 GER, 1 UK.
  std::vector<std::shared_ptr<const NationObject>> nations;
  // Every texture of the built-in "Editor_Textures" folder, named without the folder.
  Textures editorObjectTextures;

  // Moves the local player's HUD joystick canvas out from under its parent while free-fly
  // is on (true) and back when it ends (false); the HUD sets it.
  std::function<void(bool freeFly)> joystickCanvasHook;

  // Each the next pooled object round robin, or nullptr while the pool does not exist
  // (before the scene starts, after the library is gone).
  Bullet* GetBulletClient();
  Bullet* GetBulletScene();
  BulletShell* GetBulletShell();
  Object* GetBulletImpactDefault();
  Object* GetBulletImpactBlood();
  Object* GetBulletImpactWater();
  AudioSource* GetAudioSource();
  // Advances every pool of that type and returns the last one's element, deactivated;
  // nullptr for a type without a pool.
  Object* GetExplosion(DamageType type);

  bool IsFreeFlyCamera() const { return freeFlyCamera; }
  void ToggleFreeFly();
  // Moves the free-fly position by the on-screen joystick and returns it; once a frame.
  Vector3 GetFlyCamPos();
  // Turns the free-fly look by touch or mouse and returns (pitch, yaw); once a frame.
  Vector2 GetFlyCamRot();

  static std::vector<std::string> GetOfficialMaps();

  // The pools that only the library's requests reach.
  const std::vector<Ref<Bullet>>& BulletPoolClient() const { return bulletPoolClient; }
  const std::vector<Ref<Bullet>>& BulletPoolScene() const { return bulletPoolScene; }
  const std::vector<Ref<AudioSource>>& AudioPool() const { return audioPool; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MakePools();
  void LoadEditorObjectTextures();
  void DestroyPools();

  bool freeFlyCamera = false;
  Vector2 _flyCamLook;
  Vector3 _flyCamMove;
  int audioPoolCycleCount = 0;
  std::vector<Ref<AudioSource>> audioPool;
  std::vector<Ref<Bullet>> bulletPoolClient;
  std::vector<Ref<Bullet>> bulletPoolScene;
};
