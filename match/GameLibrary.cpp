/*
 * Supplies ready-made bullets, shell cases, impacts, explosions and audio sources from fixed
 * pools, and also keeps the editor's cube textures and the free-fly camera's state. Start fills
 * the pools, the Get methods hand out elements in rotation through NextInPool, and OnDestroy
 * removes them. Nothing is handed back: an element is simply reused when its turn comes round,
 * even if it is still in use. Update records the scene camera's pose, which ToggleFreeFly needs to
 * put the camera back.
 */
#include "match/GameLibrary.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Camera.h"
#include "soldier/Bullet.h"
#include "soldier/BulletShell.h"

namespace {
constexpr std::string_view EDITOR_TEXTURES = "Editor_Textures/";
constexpr std::string_view AUDIO_POOL_NAME = "_Audio_Pool_";
constexpr std::string_view EXPLOSIVES_GROUP = "Explosives";

// Advances a pool's counter (past the last index back to 0) and gives the element there.
template <class T>
T* NextInPool(const std::vector<Ref<T>>& pool, int& cycle) {
  // An empty pool, for example one whose template was missing, gives null, so callers must check
  // the result.
  if (pool.empty()) return nullptr;
  int next = cycle + 1;
  // In a pool of 3 the counter goes 0, 1, 2, 0. The test also catches a counter left from a larger
  // pool.
  if (next > static_cast<int>(pool.size()) - 1) next = 0;
  cycle = next;
  // This is null when the pooled object has been destroyed meanwhile; the counter has moved on all
  // the same.
  return pool[next].get();
}

Object* Deactivated(Object* object) {
  if (object) object->SetActive(false);
  return object;
}

// Pooled objects wait inactive without having woken, and outlive the scene that made them.
Object* MakePooledObject(const Prefab& prefab) {
  Engine& engine = Engine::Current();
  // The object has to be switched off before it can wake, so waking is held back during creation.
  // It is a counter, so each increment needs its decrement, including when Instantiate gives null.
  ++engine.wakeDeferral;
  Object* object = Object::Instantiate(prefab.name);
  if (object) object->SetActive(false);
  --engine.wakeDeferral;
  if (object) Object::DontDestroyOnLoad(object);
  return object;
}

bool CanPool(const Prefab& prefab, std::string_view pool) {
  if (prefab.valid()) return true;
  Log::Warning("[GameLibrary] no template for the " + std::string(pool) + " pool: \"" + prefab.name + "\"");
  return false;
}

std::vector<Ref<Object>> MakeObjectPool(const Prefab& prefab, int size, std::string_view pool) {
  std::vector<Ref<Object>> objects;
  if (!CanPool(prefab, pool)) return objects;
  for (int i = 0; i < size; ++i) objects.emplace_back(MakePooledObject(prefab));
  return objects;
}

template <class T>
std::vector<Ref<T>> MakeComponentPool(const Prefab& prefab, int size, std::string_view pool) {
  // The objects are listed separately because an object without the component leaves just an empty
  // reference here, through which it could not be destroyed.
  std::vector<Ref<T>> components;
  if (!CanPool(prefab, pool)) return components;
  std::vector<Object*> objects;
  for (int i = 0; i < size; ++i) {
    Object* object = MakePooledObject(prefab);
    // A failed copy is left out, so a pool can hold fewer elements than its size constant.
    if (!object) continue;
    objects.push_back(object);
    components.emplace_back(object->GetComponent<T>());
  }
  // One missing component discards the whole pool, as all its objects come from the same template.
  if (std::any_of(components.begin(), components.end(), [](const Ref<T>& component) { return !component; })) {
    Log::Warning("[GameLibrary] the template \"" + prefab.name + "\" lacks what the " + std::string(pool) +
                 " pool serves");
    for (Object* object : objects) Object::Destroy(object);
    components.clear();
  }
  return components;
}

template <class T>
void DestroyAll(std::vector<Ref<T>>& pool) {
  for (const Ref<T>& element : pool)
    if (T* target = element.get()) {
      // An Object is destroyed directly; for a component the whole game object that carries it
      // must go, not the component alone.
      if constexpr (std::is_same_v<T, Object>)
        Object::Destroy(target);
      else
        Object::Destroy(&target->gameObject());
    }
  pool.clear();
}

// Ties the order of the explosions templates to damage types: slot 1 is shell, slot 2
// vehicleExplosion, and slot 0 and those from 3 up are grenade. Reordering the templates changes
// which effect a type gets.
DamageType ExplosionTypeOfSlot(size_t slot) {
  if (slot == 1) return DamageType::shell;
  if (slot == 2) return DamageType::vehicleExplosion;
  return DamageType::grenade;
}
}  // namespace

void GameLibrary::Awake() {
  // The first library to wake stays the shared instance; a later one does not replace it.
  if (!Instance) Instance = this;
}

void GameLibrary::Start() {
  MakePools();
  LoadEditorObjectTextures();
}

void GameLibrary::Update() {
  // The pose is recorded once per camera, when it is first found. Recording it every frame would
  // overwrite it with the free-fly pose. If the camera goes away, the next main camera is picked
  // up.
  if (sceneCamera) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  sceneCamera = camera;
  sceneCamPos = camera->transform().position();
  sceneCamRot = camera->transform().eulerAngles();
  sceneCamFov = camera->fieldOfView;
}

void GameLibrary::OnDestroy() {
  // The pooled objects survive scene changes, so they do not disappear with the library's scene
  // and must be destroyed here.
  DestroyPools();
  // A library that never became the instance must not clear the one that did.
  if (Instance == this) Instance = nullptr;
}

void GameLibrary::MakePools() {
  // Local and shared bullets use the same template but separate pools, so heavy use of one does
  // not recycle bullets of the other.
  bulletPoolClient = MakeComponentPool<Bullet>(bullet, BULLET_POOL_CLIENT_SIZE, "local bullet");
  bulletPoolScene = MakeComponentPool<Bullet>(bullet, BULLET_POOL_SCENE_SIZE, "shared bullet");
  bulletShellPool = MakeComponentPool<BulletShell>(bulletShell, BULLET_SHELL_POOL_SIZE, "shell case");
  bulletImpact_DefaultPool = MakeObjectPool(bulletImpact_Default, BULLET_IMPACT_POOL_SIZE, "default impact");
  bulletImpact_BloodPool = MakeObjectPool(bulletImpact_Blood, BULLET_IMPACT_POOL_SIZE, "blood impact");
  bulletImpact_WaterSplashPool = MakeObjectPool(bulletImpact_WaterSplash, BULLET_IMPACT_POOL_SIZE, "water splash");

  // Stays null without a mixer or a matching group; the sources are then made without a group.
  std::shared_ptr<AudioMixerGroup> output;
  const auto groups =
      mixer ? mixer->FindMatchingGroups(EXPLOSIVES_GROUP) : std::vector<std::shared_ptr<AudioMixerGroup>>{};
  if (!groups.empty()) output = groups.front();
  for (int i = 0; i < AUDIO_POOL_SIZE; ++i) {
    Object* object = Object::Create(std::string(AUDIO_POOL_NAME) + std::to_string(i));
    auto* source = object->AddComponent<AudioSource>();
    source->spatialBlend = 1.f;
    source->minDistance = 1.f;
    source->maxDistance = 30.f;
    // Linear falloff between the two distances set above, 1 and 30.
    source->rolloffMode = AudioRolloffMode::Linear;
    source->dopplerLevel = 0.f;
    source->bypassReverbZones = true;
    source->volume = 0.5f;
    source->outputAudioMixerGroup = output;
    Object::DontDestroyOnLoad(object);
    audioPool.emplace_back(source);
  }

  // A pool is added for each slot even if its template is missing, so explosionsPool keeps the
  // same indexes as explosions.
  for (size_t slot = 0; slot < explosions.size(); ++slot) {
    ExplosionPool pool;
    pool.explosionType = ExplosionTypeOfSlot(slot);
    pool.explosionPool = MakeObjectPool(explosions[slot], EXPLOSION_POOL_SIZE, "explosion");
    explosionsPool.push_back(std::move(pool));
  }
}

// The rotation counters are left as they are; NextInPool brings one that is out of range back to 0
// if the pools are made again.
void GameLibrary::DestroyPools() {
  DestroyAll(bulletPoolClient);
  DestroyAll(bulletPoolScene);
  DestroyAll(bulletShellPool);
  DestroyAll(bulletImpact_DefaultPool);
  DestroyAll(bulletImpact_BloodPool);
  DestroyAll(bulletImpact_WaterSplashPool);
  DestroyAll(audioPool);
  for (ExplosionPool& pool : explosionsPool) DestroyAll(pool.explosionPool);
  explosionsPool.clear();
}

void GameLibrary::LoadEditorObjectTextures() {
  editorObjectTextures.clear();
  for (const std::string& name : Resources::List(EDITOR_TEXTURES)) {
    const auto bytes = Resources::Load(name);
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGB24);
    // A texture that is missing or does not decode is skipped, and the others still load.
    if (!bytes || !ImageCodec::LoadImage(*texture, *bytes)) {
      Log::Warning("[GameLibrary] skipped the cube texture " + name);
      continue;
    }
    // Drops the folder prefix: "Editor_Textures/Brick" is stored as "Brick".
    texture->name = name.substr(EDITOR_TEXTURES.size());
    editorObjectTextures.push_back(std::move(texture));
  }
}

Bullet* GameLibrary::GetBulletClient() {
  Bullet* next = NextInPool(bulletPoolClient, bulletPoolClientCycle);
  // Switched off because the bullet may still be active from its previous use; the caller gets it
  // inactive and has to activate it.
  if (next) next->gameObject().SetActive(false);
  return next;
}

Bullet* GameLibrary::GetBulletScene() {
  Bullet* next = NextInPool(bulletPoolScene, bulletPoolSceneCycle);
  if (next) next->gameObject().SetActive(false);
  return next;
}

// Unlike the bullets, a shell case is returned in whatever state its last use left it.
BulletShell* GameLibrary::GetBulletShell() { return NextInPool(bulletShellPool, bulletShellPoolCycle); }

Object* GameLibrary::GetBulletImpactDefault() {
  return Deactivated(NextInPool(bulletImpact_DefaultPool, bulletImpact_DefaultPoolCycle));
}

Object* GameLibrary::GetBulletImpactBlood() {
  return Deactivated(NextInPool(bulletImpact_BloodPool, bulletImpact_BloodPoolCycle));
}

Object* GameLibrary::GetBulletImpactWater() {
  return Deactivated(NextInPool(bulletImpact_WaterSplashPool, bulletImpact_WaterSplashPoolCycle));
}

AudioSource* GameLibrary::GetAudioSource() { return NextInPool(audioPool, audioPoolCycleCount); }

Object* GameLibrary::GetExplosion(DamageType type) {
  if (explosions.empty()) return nullptr;
  Object* result = nullptr;
  // When several pools share the type, the last of them in template order supplies the object; a
  // type without a pool gives null.
  for (ExplosionPool& pool : explosionsPool)
    if (pool.explosionType == type) result = NextInPool(pool.explosionPool, pool.explosionCycle);
  return Deactivated(result);
}

void GameLibrary::ToggleFreeFly() {
  freeFlyCamera = !freeFlyCamera;
  if (Camera* camera = sceneCamera.get()) {
    Transform& pose = camera->transform();
    if (freeFlyCamera) {
      const Vector3 angles = pose.eulerAngles();
      // Starting from the current pose keeps the view from jumping when free fly begins.
      _flyCamLook = {angles.x, angles.y};
      _flyCamMove = pose.position();
    } else {
      // Returns to the pose and field of view that Update recorded, discarding wherever the flight
      // ended.
      pose.SetPosition(sceneCamPos);
      pose.SetEulerAngles(sceneCamRot);
      camera->fieldOfView = sceneCamFov;
    }
  }
  // The hook is told the new state even when there is no scene camera.
  if (joystickCanvasHook) joystickCanvasHook(freeFlyCamera);
}

Vector3 GameLibrary::GetFlyCamPos() {
  if (Camera* camera = sceneCamera.get()) {
    const Transform& pose = camera->transform();
    const Vector3 move =
        pose.right() * VirtualInput::GetAxis("Horizontal") + pose.forward() * VirtualInput::GetAxis("Vertical");
    // Each call moves the stored position on, so this is not a plain read: with "Vertical" at 1 it
    // goes 0.5 units forward, and a second call in the same frame would add another 0.5.
    _flyCamMove += move * 0.5f;
  }
  return _flyCamMove;
}

Vector2 GameLibrary::GetFlyCamRot() {
  if (Application::isMobilePlatform()) {
    const float half = static_cast<float>(Screen::width / 2);
    for (const Touch& touch : Input::touches())
      if (touch.position.x > half) {
        _flyCamLook.x -= touch.deltaPosition.y;
        _flyCamLook.y += touch.deltaPosition.x;
      }
  } else {
    // The x angle is pitch and the y angle yaw, so vertical movement feeds x, with its sign
    // reversed, and horizontal movement feeds y. As with the position, each call changes the
    // stored angles.
    _flyCamLook.x -= Input::GetAxis("Mouse Y");
    _flyCamLook.y += Input::GetAxis("Mouse X");
  }
  return _flyCamLook;
}

std::vector<std::string> GameLibrary::GetOfficialMaps() { return {"Durareze"}; }
