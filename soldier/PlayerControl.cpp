// The player object's one-time set-up, its rigid-body and collider rules and its links.
#include "soldier/PlayerControl.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "frontend/GameSettings.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "match/Minimap.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/PlayerVehicle.h"

void PlayerControl::Start() {
  // Only a copy the network has started knows whose it is.
  if (isClient()) SetupPlayer();
}

void PlayerControl::SetupPlayer() {
  if (setUp_) return;
  setUp_ = true;
  imServer_ = isServer();
  deviceID = "null";

  if (auto* utility = GetComponent<PlayerServerUtility>()) {
    utility->playerControl = this;
    playerServerUtility = utility;
  }
  if (auto* hud = GetComponent<PlayerHUD>()) {
    hud->playerControl = this;
    playerHUD = hud;
  }
  if (auto* model = GetComponent<CharacterGraphics>()) {
    model->playerControl = this;
    characterGraphics = model;
    model->controllerColliders.clear();
    if (auto* capsule = GetComponent<CapsuleCollider>()) model->controllerColliders.emplace_back(capsule);
  }
  if (auto* combat = GetComponent<PlayerCombat>()) {
    combat->playerControl = this;
    playerCombat = combat;
  }
  if (auto* seat = GetComponent<PlayerVehicle>()) {
    seat->playerControl = this;
    playerVehicle = seat;
  }
  defaultLodBias = QualitySettings::lodBias;
  groundRaycastCooldown = static_cast<float>(Random::RangeInclusive(5, 14));
  raycastMask = ~LayerMask::GetMask({"Player", "RemotePlayer", "Body"});
  playerMask = ~LayerMask::GetMask({"Player", "Body"});
  if (transform().childCount() > 0) {
    camParent = &transform().GetChild(0)->gameObject();
    localCamera = camParent->GetComponentInChildren<Camera>(true);
  }
  if (playerCombat) playerCombat->Setup();

  if (isOwned()) {
    auto* capsule = gameObject().AddComponent<CapsuleCollider>();
    capsule->SetCenter(Vector3(0, 0.9f, 0));
    capsule->SetRadius(0.5f);
    capsule->SetHeight(1.7f);
    capsule->material = noFricMat;
    if (characterGraphics) characterGraphics->controllerColliders.emplace_back(capsule);
    if (GameSettings::Username.Stored()) _playerID = StringUtil::Utf8Truncate(GameSettings::Username.Read(), 12);
    if (PlayerHUD* hud = playerHUD.get()) hud->Setup();
  }
  _lookDir.y = transform().eulerAngles().y;

  if (!isOwned()) {
    Invoke(
        "RegisterOnMiniMap", [this] { RegisterOnMiniMap(); }, 3.f);
    return;
  }
  if (LoadingUI::Instance) LoadingUI::Instance->Loading("Getting match info..", 1, 1);
  SendCommand(&PlayerControl::CmdSyncPlayersData, _playerID, static_cast<int32_t>(myClass),
              Application::deviceUniqueIdentifier);
}

void PlayerControl::RegisterOnMiniMap() {
  if (const GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get()) minimap->RegisterOnMap(transform());
}

void PlayerControl::OnDisable() {
  if (const GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get()) minimap->UnregisterOnMap(transform());
  // The next match scene must not find the last one's player as its own.
  if (Local == this) Local = nullptr;
}

void PlayerControl::MakeRigidbody(bool create) {
  if (create && !myRigid) {
    auto* body = gameObject().AddComponent<Rigidbody>();
    body->SetMass(80.f);
    body->constraints = RigidbodyConstraints::FreezeRotation;
    if (isOwned()) {
      body->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
      body->interpolation = RigidbodyInterpolation::Interpolate;
    }
    myRigid = body;
  } else if (!create && myRigid) {
    Object::Destroy(myRigid.get());
    myRigid = nullptr;
  }
}

void PlayerControl::SetPlayerColliders(bool enabled) {
  CharacterGraphics* model = characterGraphics.get();
  if (!model) return;
  for (const auto& capsule : model->controllerColliders)
    if (capsule) capsule->SetEnabled(enabled);
  if (model->GetCharacterObject())
    for (const auto& collider : model->GetColliders())
      if (collider) collider->SetEnabled(enabled);
}

bool PlayerControl::HasPlayerEnabledCollider() const {
  const CharacterGraphics* model = characterGraphics.get();
  if (!model || !model->GetCharacterObject() || model->GetColliders().empty()) return true;
  const Collider* first = model->GetColliders().front().get();
  return !first || first->enabled();
}

Camera* PlayerControl::GetLocalCamera() {
  if (!localCamera && camParent) localCamera = camParent->GetComponentInChildren<Camera>(true);
  return localCamera.get();
}

void PlayerControl::KillMe() {
  health = 0;
  ++deathCount;
}

void PlayerControl::ResetServerData() {
  bulletsFired = grenadesThrown = reloadsDone = killRate = damageRate = bulletDamageCount = explosiveRate = 0;
  chatRate = syncTrRate = 0;
  networkRate.Reset();
}

std::shared_ptr<Texture2D> PlayerControl::ClassLabelPicture(ClassRole role) {
  const GameLibrary* library = GameLibrary::Instance;
  if (!library) return nullptr;
  const std::string roleName = EnumName(role);
  std::shared_ptr<Texture2D> picture;
  for (const auto& texture : library->classLabelTextures)
    if (texture && StringUtil::Contains(StringUtil::ToLower(texture->name), roleName)) picture = texture;
  return picture;
}

bool PlayerControl::IsInVehicle() const { return playerVehicle && playerVehicle->IsInVehicle(); }

VehicleView PlayerControl::GetVehicleView() const {
  return playerVehicle ? playerVehicle->GetVehicleView() : VehicleView::interior;
}

bool PlayerControl::ShouldHidePlayer() const { return playerVehicle && playerVehicle->ShouldHidePlayer(); }
