#include "content/PlayerTemplate.h"

#include <mutex>

#include "content/ArmsAnimations.h"
#include "content/ArmsAssets.h"
#include "content/ArmsMeshes.h"
#include "content/ArmsParts.h"
#include "content/HudCanvas.h"
#include "content/SoldierModels.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/PlayerSetup.h"
#include "soldier/PlayerVehicle.h"

namespace SoldierTemplate {
Object* Child(Object& parent, const char* name, Vector3 position) {
  Object* child = Object::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  child->transform().SetLocalPosition(position);
  return child;
}

AudioSource* Sound(Object& parent, const char* name, float range) {
  auto* source = Child(parent, name)->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1.f;
  source->maxDistance = range;
  return source;
}

Object* DetailBox(Object& parent, const char* name) {
  Object* box = Child(parent, name, {0.f, 1.f, 0.f});
  box->layer = Physics::BodyLayer;
  box->transform().SetLocalScale({0.5f, 2.f, 0.5f});
  ArmsParts::AddModel(*box, SoldierCube(), ArmsAssets::SoldierMaterials(NationID::UK).front());
  box->AddComponent<BoxCollider>();
  return box;
}
}  // namespace SoldierTemplate

namespace {
using SoldierTemplate::Child;
using SoldierTemplate::DetailBox;

// Where the eyes are while standing; the animation lowers them by stance.
constexpr float EYE_HEIGHT = 1.8f;
constexpr Color THROWING_SLEEVES{0.5f, 0.5f, 0.5f};
// Footsteps carry no farther than a soldier's footsteps are played.
constexpr float SOUND_RANGE = 35.f;

Object* MakePlayer() {
  Object* player = Object::Create("Player");
  player->tag = "Player";
  if (const int layer = LayerMask::NameToLayer("Player"); layer >= 0) player->layer = layer;
  player->AddComponent<NetworkIdentity>();
  auto* hub = player->AddComponent<PlayerControl>();
  auto* setup = player->AddComponent<PlayerSetup>();
  setup->player = hub;
  player->AddComponent<PlayerServerUtility>()->playerControl = hub;
  player->AddComponent<PlayerHUD>()->playerControl = hub;
  auto* combat = player->AddComponent<PlayerCombat>();
  combat->playerControl = hub;
  player->AddComponent<PlayerVehicle>()->playerControl = hub;
  auto* sync = player->AddComponent<PlayerNetTransform>();
  sync->_player = hub;
  hub->_netTransform = sync;
  auto* model = player->AddComponent<CharacterGraphics>();
  model->playerControl = hub;

  auto* body = player->AddComponent<CapsuleCollider>();
  body->SetCenter(Vector3(0, 0.9f, 0));
  body->SetRadius(0.35f);
  body->SetHeight(1.8f);

  // Child 0: the pivot that carries the pitch, with the owner's first-person camera rig
  // under it; the rig moves its camera as its head.
  Object* pivot = Child(*player, "CameraPivot", {0.f, EYE_HEIGHT, 0.f});
  Object* rig = Child(*pivot, "FirstPersonCamera");
  // The local player's eyes are the main camera while it plays: world-space labels are seen
  // through them.
  rig->tag = "MainCamera";
  auto* view = rig->AddComponent<Camera>();
  view->fieldOfView = hub->camFov;
  // Off in the lobby, where the scene camera shows the map; the deploy switches it on.
  rig->SetActive(false);
  auto* rigMotion = rig->AddComponent<Animator>();
  rigMotion->SetController(ArmsAnimations::CameraRig());
  rigMotion->SetBoneTransform(HumanBodyBones::Head, &rig->transform());
  hub->_camAnim = rigMotion;
  setup->gameObjectsToDisable.emplace_back(rig);

  // Child 1: the weapon camera's pivot, the first-person weapon's root under it and the
  // weapon holder that first-person items hang from.
  Object* weaponCam = Child(*player, "WeaponCamera", {0.f, EYE_HEIGHT, 0.f});
  Object* weaponRoot = Child(*weaponCam, "WeaponTransform");
  Child(*weaponRoot, "WeaponHolder")->AddComponent<Animator>()->SetController(ArmsAnimations::WeaponHolder());
  // The arms that throw grenades, shown only while one is thrown.
  Object* arms = Child(*weaponCam, "ThrowingArms", {0.15f, -0.25f, 0.3f});
  ArmsParts::AddModel(*arms, ArmsAssets::SharedMesh("Sleeves", ArmsMeshes::Sleeves),
                      ArmsAssets::UnlitMaterial("Sleeves", THROWING_SLEEVES));
  auto* throwing = arms->AddComponent<Animator>();
  throwing->SetController(ArmsAnimations::ThrowingArms());
  combat->handsAnim = throwing;
  arms->SetActive(false);
  // The owner's close sounds: the low layer of its shots, reloads, bolts and item switches.
  auto* close = weaponCam->AddComponent<AudioSource>();
  close->playOnAwake = false;
  close->volume = 0.8f;
  combat->gunSoundSub = close;
  setup->gameObjectsToDisable.emplace_back(weaponCam);

  // Child 2: the soldier model's parent with the two boxes of its lower detail levels.
  Object* graphics = Child(*player, "Graphics");
  model->graphicsParent = graphics;
  model->LOD1 = DetailBox(*graphics, "LOD1");
  model->LOD2 = DetailBox(*graphics, "LOD2");

  // Child 3: the name label over the soldier.
  AddNameLabel(*player);

  // Child 4: the report every copy plays of this soldier's shots.
  auto* report = Child(*player, "GunSound", {0.f, 1.5f, 0.f})->AddComponent<AudioSource>();
  report->playOnAwake = false;
  report->spatialBlend = 1.f;
  report->minDistance = 3.f;
  report->maxDistance = 800.f;
  report->dopplerLevel = 0.f;
  combat->gunSoundClose = report;
  // Child 5: the footsteps, heard near the soldier.
  hub->footstep = SoldierTemplate::Sound(*player, "Footsteps", SOUND_RANGE);
  return player;
}
}  // namespace

void RegisterPlayerTemplate() {
  static std::once_flag once;
  std::call_once(once, [] { Templates::Register("Player", MakePlayer); });
}
