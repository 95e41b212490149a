#include "content/GameScenes.h"

#include <mutex>

#include "bots_vehicles/NpcManager.h"
#include "content/ArmsContent.h"
#include "content/EditorCanvas.h"
#include "content/MarkerTemplates.h"
#include "content/MatchCanvas.h"
#include "content/MatchWorld.h"
#include "content/MenuBackdrop.h"
#include "content/MenuCanvas.h"
#include "content/NpcTemplate.h"
#include "content/PlaceableTemplates.h"
#include "content/PlayerTemplate.h"
#include "content/ProceduralMeshes.h"
#include "content/SoundSynth.h"
#include "content/StartupCanvas.h"
#include "content/TankTemplates.h"
#include "engine/audio/AudioSource.h"
#include "editor/EditorAnalyzer.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "frontend/AdsManager.h"
#include "frontend/BeforeMenu.h"
#include "frontend/ClassAndLoadouts.h"
#include "frontend/MenuControl.h"
#include "frontend/MyLog.h"
#include "frontend/OnlineServices.h"
#include "frontend/ServerAutoRun.h"
#include "frontend/ServerEntityInspector.h"
#include "frontend/ServerLocalUsers.h"
#include "match/CorpseManager.h"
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
constexpr uint32_t kBotManagerSceneId = 3;

Camera* MakeCamera(const char* name) {
  Object* object = Object::Create(name);
  object->tag = "MainCamera";
  return object->AddComponent<Camera>();
}

// The session object lives across scene loads; a menu that loads again keeps the first one.
void MakeSessionObject() {
  if (NetworkManager::singleton) return;
  Object* session = Object::Create("NetworkManager");
  auto* transport = session->AddComponent<EnetTransport>();
  transport->port = 7777;
  auto* manager = session->AddComponent<CustomNetworkManager>();
  manager->transport = transport;
  manager->onlineScene = "Match";
  manager->offlineScene = "Menu";
  manager->playerPrefab = Prefab{"Player"};
  manager->spawnPrefabs = GameSpawnables();
  manager->maxConnections = 16;
  manager->sendRate = 30;
  manager->networkAddress = "127.0.0.1";
  session->AddComponent<CustomNetworkDiscovery>()->broadcastAddress = OnlineServices::lanAddress;
}

// Where the menu finds servers, maps and the community's pages.
void AimAtOnlineServices(MenuControl& menu) {
  menu.serverLink = OnlineServices::ServerList();
  menu.mapsLink = OnlineServices::MapLibrary();
  menu.mapResourcesLink = OnlineServices::MapResources();
  menu.socialLinksLink = OnlineServices::SocialLinks();
  menu.communityInviteLink = "https://hedgerow.example/community";
}

// The ads live for the whole run; a menu loaded again finds the first one, and its own
// copy goes.
void MakeAdsManager() {
  auto* ads = Object::Create("AdsManager")->AddComponent<AdsManager>();
  ads->reachabilityLink = OnlineServices::webRoot + "/";
}

// The asset library of a scene, with every template, icon and sound of our content.
GameLibrary& MakeGameLibrary() {
  GameLibrary& library = *Object::Create("GameLibrary")->AddComponent<GameLibrary>();
  FillGameLibrary(library);
  return library;
}

void BuildBeforeMenu(Scene&) {
  MakeCamera("Main Camera");
  BuildStartupCanvas(*Object::Create("BeforeMenu")->AddComponent<BeforeMenu>());
}

// The loadout editor runs on the dedicated server too, where it stores the default loadouts
// that the server's own player is armed from.
void BuildMenu(Scene&) {
  GameLibrary& library = MakeGameLibrary();
  MakeSessionObject();
  Object* menu = Object::Create("MenuControl");
  auto* autoRun = menu->AddComponent<ServerAutoRun>();
  auto* control = menu->AddComponent<MenuControl>();
  control->_serverAutoRun = autoRun;
  AimAtOnlineServices(*control);
  auto* loadouts = menu->AddComponent<ClassAndLoadouts>();
  BuildMenuCanvas(*control, *loadouts);
  BuildMenuBackdrop(*control, *loadouts, library);
  MakeAdsManager();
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
  // The charge's cry plays on the room's own tone, heard flat.
  auto* roomTone = Object::Create("RoomTone")->AddComponent<AudioSource>();
  roomTone->transform().SetParent(&owner.transform(), false);
  roomTone->playOnAwake = false;
  match.roomToneSound = roomTone;
  // The local player's feedback sounds (hits, hit markers), heard flat.
  auto* feedback = owner.AddComponent<AudioSource>();
  feedback->playOnAwake = false;
  match.soundFX = feedback;
  match.aprilFoolsWinClip = SoundBank::Clip(sounds.aprilFoolsWin);
  match.aprilFoolsLoseClip = SoundBank::Clip(sounds.aprilFoolsLose);
}

void MakeCorpseManager() {
  auto* corpses = Object::Create("CorpseManager")->AddComponent<CorpseManager>();
  corpses->corpseMesh = ProceduralMeshes::InstancedCorpse();
  corpses->corpseMaterial = std::make_shared<Material>();
  // The mesh carries its colours in its vertices.
  corpses->corpseMaterial->name = "Props";
  corpses->corpseMaterial->SetColor(Color::white);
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

Light* MakeSun() {
  Object* sun = Object::Create("Sun");
  auto* light = sun->AddComponent<Light>();
  light->type = LightType::Directional;
  sun->transform().SetEulerAngles({50, -30, 0});
  return light;
}

TerrainManager* MakeTerrain() {
  Object* ground = Object::Create("Terrain");
  ground->AddComponent<MeshRenderer>();
  return ground->AddComponent<TerrainManager>();
}

void BuildMatch(Scene&) {
  IgnoreHitBoxCollisions();
  // Where another peer drives the soldiers (a client's copies of the other players and of
  // the bots), each copy follows what it is sent and the host has kept them apart already:
  // copies that blocked each other would stand where their soldiers have long passed.
  Physics::IgnoreLayerCollision(Physics::RemotePlayerLayer, Physics::RemotePlayerLayer, !NetworkServer::active());
  Camera* sceneCamera = MakeCamera("Scene Camera");
  // The overview over the valley from the south, until the map places the camera over the
  // play area.
  sceneCamera->transform().SetPosition({0, 90, -330});
  sceneCamera->transform().LookAt({0, 0, 0});
  sceneCamera->farClipPlane = 2000.f;
  Light* light = MakeSun();
  MakeGameLibrary();
  Object* controller = Object::Create("GameManager");
  controller->AddComponent<NetworkIdentity>()->sceneId = kGameManagerSceneId;
  auto* match = controller->AddComponent<GameManager>();
  match->serverLink = OnlineServices::ServerList();
  match->sceneCamera = sceneCamera;
  MakeMatchSounds(*match);
  Object* users = Object::Create("ServerLocalUsers");
  users->AddComponent<NetworkIdentity>()->sceneId = kUserTableSceneId;
  users->AddComponent<ServerLocalUsers>();
  // The automatic ban stays off: no behaviour is detected yet that would justify one.
  Object::Create("ServerEntityInspector")->AddComponent<ServerEntityInspector>();
  // The console draws on a screen, which the dedicated server has none of, and starts off:
  // its labels show what walls hide.
  if (!Application::isDedicatedServer()) Object::Create("MyLog")->AddComponent<MyLog>()->debug = false;
  Object* bots = Object::Create("NpcManager");
  bots->AddComponent<NetworkIdentity>()->sceneId = kBotManagerSceneId;
  bots->AddComponent<NpcManager>();
  BuildMatchCanvas(*match, *MakeMap());
  BuildMatchWorld(*sceneCamera, *light, *MakeTerrain());
  MakeCorpseManager();
  Object::Create("LoadingUI")->AddComponent<LoadingUI>();
}

// The team bases of a new map in the editor: either end of the valley, facing each other,
// as wide as the official map's.
struct EditorBase {
  const char* name;
  Vector3 position;
  float yaw;
};
constexpr EditorBase EDITOR_BASES[] = {{MapManager::RED_BASE, {-250.f, 10.f, 0.f}, 90.f},
                                       {MapManager::BLUE_BASE, {250.f, 10.f, 0.f}, 270.f}};
constexpr Vector3 EDITOR_BASE_SCALE{30.f, 1.f, 1.f};

// The editor works offline on the world's singletons: no session, no match controller. Its
// camera starts close enough over the middle for a placed object to land on the ground.
void BuildEditor(Scene&) {
  Camera* camera = MakeCamera("Editor Camera");
  camera->farClipPlane = 2000.f;
  camera->transform().SetPosition({0.f, 40.f, -80.f});
  camera->transform().LookAt({0.f, 0.f, 0.f});
  Light* light = MakeSun();
  MakeGameLibrary();
  MapManager* map = MakeMap();
  for (const EditorBase& base : EDITOR_BASES) {
    Object* object = Object::Create(base.name);
    object->transform().SetParent(&map->transform(), false);
    object->transform().SetPositionAndRotation(base.position, Quaternion::Euler(0.f, base.yaw, 0.f));
    object->transform().SetLocalScale(EDITOR_BASE_SCALE);
    map->spawnPoints.push_back(&object->transform());
  }
  // A new map's ground: the environment sliders' first values place it.
  TerrainManager* terrain = MakeTerrain();
  terrain->TerrainTransform().SetPosition({0.f, -2.f, 0.f});
  terrain->TerrainTransform().SetLocalScale({3.f, 30.f, 3.f});
  BuildEditorWorld(*light, *terrain);
  auto* loading = Object::Create("LoadingUI")->AddComponent<LoadingUI>();
  auto* editor = Object::Create("KorvEditor")->AddComponent<KorvEditorController>();
  editor->cam = camera;
  auto* analyzer = Object::Create("EditorAnalyzer")->AddComponent<EditorAnalyzer>();
  BuildEditorCanvas(*editor, *map, *analyzer, *loading);
}

// Every scene starts from clear air, whatever the last one's fog and light were (the menu's
// night, a match's weather); its own components set what it needs.
template <void (*Build)(Scene&)>
void FromCleanLighting(Scene& scene) {
  RenderSettings::Reset();
  Build(scene);
}
}  // namespace

void IgnoreHitBoxCollisions() {
  for (int layer = 0; layer < 32; ++layer)
    if (layer != Physics::BulletLayer) Physics::IgnoreLayerCollision(Physics::BodyLayer, layer);
}

void RegisterGameScenes() {
  static std::once_flag once;
  std::call_once(once, [] {
    SceneManager::RegisterScene(0, "BeforeMenu", FromCleanLighting<BuildBeforeMenu>);
    SceneManager::RegisterScene(1, "Menu", FromCleanLighting<BuildMenu>);
    SceneManager::RegisterScene(2, "Match", FromCleanLighting<BuildMatch>);
    SceneManager::RegisterScene(3, "Editor", FromCleanLighting<BuildEditor>);
  });
}

std::vector<Prefab> GameSpawnables() {
  return {Prefab{std::string(NpcManager::NPC_TEMPLATE)}, Prefab{std::string(TankTemplates::JAGDPANTHER)},
          Prefab{std::string(TankTemplates::SHERMAN_FIREFLY)}};
}

void RegisterGameContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterBuiltinResources();
    Physics::DefineStandardLayers();
    RegisterPlayerTemplate();
    RegisterNpcTemplate();
    RegisterTankTemplates();
    RegisterPlaceableTemplates();
    RegisterArmsContent();
    RegisterEditorCards();
    MarkerTemplates::Register();
    RegisterMenuTemplates();
    RegisterGameScenes();
  });
}
