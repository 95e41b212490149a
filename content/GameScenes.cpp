#include "content/GameScenes.h"

#include <mutex>

#include "content/ArmsContent.h"
#include "content/MatchWorld.h"
#include "content/MenuCanvas.h"
#include "content/PlaceableTemplates.h"
#include "content/PlayerTemplate.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "frontend/BeforeMenu.h"
#include "frontend/MenuControl.h"
#include "frontend/ServerAutoRun.h"
#include "frontend/ServerLocalUsers.h"
#include "match/CustomNetworkDiscovery.h"
#include "match/CustomNetworkManager.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/LoadingUI.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

namespace {
// Scene ids of the match scene's networked objects; both sides build the same scene.
constexpr uint32_t kGameManagerSceneId = 1;
constexpr uint32_t kUserTableSceneId = 2;

Camera* MakeCamera(const char* name) {
  Object* object = Object::Create(name);
  object->tag = "MainCamera";
  return object->AddComponent<Camera>();
}

// The session object lives across scene loads; a menu that loads again finds the first one.
void MakeSessionObject() {
  Object* session = Object::Create("NetworkManager");
  auto* transport = session->AddComponent<EnetTransport>();
  transport->port = 7777;
  auto* manager = session->AddComponent<CustomNetworkManager>();
  manager->transport = transport;
  manager->onlineScene = "Match";
  manager->offlineScene = "Menu";
  manager->playerPrefab = Prefab{"Player"};
  manager->maxConnections = 16;
  manager->networkAddress = "127.0.0.1";
  session->AddComponent<CustomNetworkDiscovery>();
}

// The asset library of a scene, with every template, icon and sound of our content.
void MakeGameLibrary() {
  FillGameLibrary(*Object::Create("GameLibrary")->AddComponent<GameLibrary>());
}

void BuildBeforeMenu(Scene&) {
  MakeCamera("Main Camera");
  Object::Create("BeforeMenu")->AddComponent<BeforeMenu>();
}

void BuildMenu(Scene&) {
  MakeCamera("Menu Camera");
  MakeGameLibrary();
  MakeSessionObject();
  Object* menu = Object::Create("MenuControl");
  auto* autoRun = menu->AddComponent<ServerAutoRun>();
  auto* control = menu->AddComponent<MenuControl>();
  control->_serverAutoRun = autoRun;
  BuildMenuCanvas(*control);
}

void BuildMatch(Scene&) {
  Camera* sceneCamera = MakeCamera("Scene Camera");
  // The overview over the valley from the south, until the map places the camera itself.
  sceneCamera->transform().SetPosition({0, 90, -330});
  sceneCamera->transform().LookAt({0, 0, 0});
  sceneCamera->farClipPlane = 2000.f;
  Object* sun = Object::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  sun->transform().SetEulerAngles({50, -30, 0});
  MakeGameLibrary();
  Object* controller = Object::Create("GameManager");
  controller->AddComponent<NetworkIdentity>()->sceneId = kGameManagerSceneId;
  controller->AddComponent<GameManager>()->sceneCamera = sceneCamera;
  Object* users = Object::Create("ServerLocalUsers");
  users->AddComponent<NetworkIdentity>()->sceneId = kUserTableSceneId;
  users->AddComponent<ServerLocalUsers>();
  Object::Create("MapManager")->AddComponent<MapManager>();
  Object* ground = Object::Create("Terrain");
  ground->AddComponent<MeshRenderer>();
  auto* terrain = ground->AddComponent<TerrainManager>();
  BuildMatchWorld(*sceneCamera, *light, *terrain);
  Object::Create("LoadingUI")->AddComponent<LoadingUI>();
}
}  // namespace

void RegisterGameScenes() {
  static std::once_flag once;
  std::call_once(once, [] {
    SceneManager::RegisterScene(0, "BeforeMenu", BuildBeforeMenu);
    SceneManager::RegisterScene(1, "Menu", BuildMenu);
    SceneManager::RegisterScene(2, "Match", BuildMatch);
  });
}

void RegisterGameContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterBuiltinResources();
    Physics::DefineStandardLayers();
    RegisterPlayerTemplate();
    RegisterPlaceableTemplates();
    RegisterArmsContent();
    RegisterGameScenes();
  });
}
