#include "content/PlayerTemplate.h"

#include <mutex>

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/PlayerSetup.h"

namespace {
constexpr float EYE_HEIGHT = 1.6f;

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

  auto* body = player->AddComponent<CapsuleCollider>();
  body->SetCenter(Vector3(0, 0.9f, 0));
  body->SetRadius(0.35f);
  body->SetHeight(1.8f);

  // Child 0: the pivot that carries the pitch, with the owner's first-person camera under it.
  Object* pivot = Object::Create("CameraPivot");
  pivot->transform().SetParent(&player->transform(), false);
  pivot->transform().SetLocalPosition(Vector3(0, EYE_HEIGHT, 0));
  Object* rig = Object::Create("FirstPersonCamera");
  rig->transform().SetParent(&pivot->transform(), false);
  auto* view = rig->AddComponent<Camera>();
  view->fieldOfView = hub->camFov;
  // Off in the lobby, where the scene camera shows the map; the deploy switches it on.
  rig->SetActive(false);
  setup->gameObjectsToDisable.emplace_back(rig);
  return player;
}
}  // namespace

void RegisterPlayerTemplate() {
  static std::once_flag once;
  std::call_once(once, [] { Templates::Register("Player", MakePlayer); });
}
