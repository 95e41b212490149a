// The controller's life in the session: scene start, LAN advertising on a phone host, the
// dedicated server's list entry, the pause menu and the disconnect.
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/Transport.h"
#include "engine/render/Camera.h"
#include "frontend/ServerEntityInspector.h"
#include "match/CustomNetworkDiscovery.h"
#include "match/CustomNetworkManager.h"
#include "match/GameManager.h"
#include "match/ServerListEntry.h"
#include "soldier/PlayerControl.h"

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

void GameManager::Awake() {
  Instance = this;
  ProvideMapBuild();
}

void GameManager::Start() {
  // Time scale is a global that TogglePauseMenu can leave at 0, so each scene start puts it back
  // to 1.
  Time::timeScale = 1.f;
  // MAX_TIME is in minutes and currentTime in seconds.
  currentTime = static_cast<float>(MAX_TIME) * 60.f;
  activeCamera = sceneCamera;
  FindSpawnMarkerParts();
  if (isServer()) {
    if (!Application::isDedicatedServer()) StartAdvertising();
    SetupGame();
    if (Application::isDedicatedServer()) StartServerList();
    UpdateScores();
  }
  SlowTick();
}

void GameManager::OnDestroy() {
  DisconnectPlayer();
  // If a newer manager's Awake has already taken Instance, the old one's destruction must not
  // withdraw the map build or clear the pointer.
  if (Instance == this) {
    WithdrawMapBuild();
    Instance = nullptr;
  }
}

void GameManager::StartAdvertising() {
  Log::Info("[GameManager] advertising server for LAN discovery..");
  NetworkManager* manager = NetworkManager::singleton;
  if (!manager) return;
  auto* discovery = manager->GetComponent<CustomNetworkDiscovery>();
  if (!discovery) return;
  // The callback outlives this call, so it holds a Ref and tests it, answering an empty name once
  // the manager is gone.
  Ref<GameManager> self = this;
  discovery->serverName = [self] { return self ? self->GetMapName() : std::string(); };
  discovery->AdvertiseServer();
}

void GameManager::StartServerList() {
  Ref<GameManager> self = this;
  ServerListEntry::Source source;
  source.serverLink = serverLink;
  // Port, player count, limit and name are passed as callables, so each is read when asked for;
  // the port is 0 while there is no manager or transport.
  source.port = [] {
    NetworkManager* manager = NetworkManager::singleton;
    return manager && manager->transport ? static_cast<int>(manager->transport->port) : 0;
  };
  source.playerCount = [] { return static_cast<int>(NetworkServer::connections().size()); };
  source.connectionLimit = [] { return CustomNetworkManager::PlayerPlaces(); };
  source.serverName = [self] { return self ? self->GetMapName() : std::string(); };
  serverList_ = std::make_unique<ServerListEntry>(std::move(source));
  StartRoutine(serverList_->Share());
}

// Stays 0 until StartServerList has run, so on every peer that is not a dedicated server.
int32_t GameManager::sharedSvId() const { return serverList_ ? serverList_->sharedSvId() : 0; }

bool GameManager::IsGamePaused() const { return pauseMenuObject && pauseMenuObject->activeSelf(); }

void GameManager::TogglePauseMenu() {
  if (Object* menu = pauseMenuObject.get()) menu->SetActive(!menu->activeSelf());
  if (ServerEntityInspector* inspector = ServerEntityInspector::Instance; inspector && inspector->GetInspectEntity())
    inspector->InspectEntity(0);
  // With no local player the pause button means leaving; returning here keeps the time scale
  // untouched.
  if (!PlayerControl::Local) {
    DisconnectPlayer();
    return;
  }
  // Read after the menu was flipped above, so an opened menu gives 0. Only the server stops time;
  // a client's menu leaves the match running.
  if (isServer()) Time::timeScale = IsGamePaused() ? 0.f : 1.f;
}

void GameManager::DisconnectPlayer() {
  NetworkManager* manager = NetworkManager::singleton;
  // OnDestroy also comes here, possibly after the pause menu has already disconnected, so an
  // inactive network is simply skipped.
  if (!manager || !manager->isNetworkActive()) return;
  manager->StopHost();
  manager->StopClient();
}
