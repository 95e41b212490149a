#include "content/GameScenes.h"

#include <mutex>

#include "content/ArmsContent.h"
#include "content/MarkerTemplates.h"
#include "content/MatchCanvas.h"
#include "content/MatchWorld.h"
#include "content/MenuCanvas.h"
#include "content/PlaceableTemplates.h"
#include "content/PlayerTemplate.h"
#include "content/SoundSynth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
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

// A looping source of the match controller, silent until the match loop gives it a volume.
AudioSource* LoopingSource(Object& owner, const char* name, const SoundRecipe& sound) {
  Object* object = Object::Create(name);
  object->transform().SetParent(&owner.transform(), false);
  auto* source = object->AddComponent<AudioSource>();
  source->clip = SoundBank::Clip(sound);
  source->loop = true;
  source->volume = 0.f;
  return source;
}

void MakeMatchSounds(GameManager& match) {
  const MatchSounds sounds = SoundTable::Match();
  Object& owner = match.gameObject();
  match.warAmbience = LoopingSource(owner, "WarAmbience", sounds.warAmbience);
  match.seaSound = LoopingSource(owner, "SeaSound", sounds.sea);
  match.earRing = LoopingSource(owner, "EarRing", sounds.earRing);
  match.aprilFoolsWinClip = SoundBank::Clip(sounds.aprilFoolsWin);
  match.aprilFoolsLoseClip = SoundBank::Clip(sounds.aprilFoolsLose);
}

MapManager* MakeMap() {
  auto* map = Object::Create("MapManager")->AddComponent<MapManager>();
  map->nationPrefab = Prefab{std::string(MarkerTemplates::NATION_BUTTON)};
  map->flagsPrefab = Prefab{std::string(MarkerTemplates::FLAG_BUTTON)};
  map->flagsPolePrefab = Prefab{std::string(MarkerTemplates::FLAG_POLE)};
  // The play area's outline, looking straight down onto the ground.
  Object* outline = Object::Create("BoundaryOutline");
  outline->transform().SetEulerAngles({90, 0, 0});
  auto* projector = outline->AddComponent<Projector>();
  projector->orthographic = true;
  projector->farClipPlane = 0.f;
  projector->material = std::make_shared<Material>();
  projector->material->name = "BoundaryOutline";
  projector->SetEnabled(false);
  map->boundaryOutline = projector;
  return map;
}

void BuildMatch(Scene&) {
  Camera* sceneCamera = MakeCamera("Scene Camera");
  // The overview over the valley from the south, until the map places the camera over the
  // play area.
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
  auto* match = controller->AddComponent<GameManager>();
  match->sceneCamera = sceneCamera;
  MakeMatchSounds(*match);
  Object* users = Object::Create("ServerLocalUsers");
  users->AddComponent<NetworkIdentity>()->sceneId = kUserTableSceneId;
  users->AddComponent<ServerLocalUsers>();
  BuildMatchCanvas(*match, *MakeMap());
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
    MarkerTemplates::Register();
    RegisterGameScenes();
  });
}
