/*
 * Starts and stops the session as server, host or client and routes network events to its own
 * handler methods. The start methods wire events first, then open the link; a server then spawns
 * the scene's objects or changes scene. A remote client is sent the scene name on connecting, and
 * its ready and add-player messages arrive at OnServerReady and OnServerAddPlayer. The stop
 * methods act according to mode_, so it must be kept in step with what is running.
 */
#include "engine/net/NetworkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/SessionMessages.h"

void NetworkManager::Awake() {
  if (singleton && singleton != this) {
    Log::Warning("[Network] a second NetworkManager was destroyed; the first one stays");
    Object::Destroy(&gameObject());
    return;
  }
  singleton = this;
  if (dontDestroyOnLoad) Object::DontDestroyOnLoad(&transform().root().gameObject());
  sceneListener_ = SceneManager::AddSceneLoadedListener([this](Scene& scene) { OnSceneLoaded(scene); });
}

void NetworkManager::OnDestroy() {
  // A duplicate destroyed by Awake ends here, so it does not tear down the session of the first
  // manager.
  if (singleton != this) return;
  SceneManager::RemoveSceneLoadedListener(sceneListener_);
  // Events are cleared before the shutdown below, so ending the connections does not call back
  // into an object being destroyed.
  NetworkClient::SetEvents({});
  NetworkServer::SetEvents({});
  NetworkClient::Disconnect();
  NetworkServer::Shutdown();
  mode_ = NetworkManagerMode::Offline;
  singleton = nullptr;
}

bool NetworkManager::isNetworkActive() const { return NetworkServer::active() || NetworkClient::active(); }

Transport* NetworkManager::ResolveTransport() {
  // An assigned transport wins; otherwise the one on this object is found and kept for later
  // starts.
  if (!transport) transport = GetComponent<Transport>();
  if (!transport) Log::Error("[Network] the session object has no transport");
  return transport.get();
}

// The spawnables and the send rate, before either side starts.
void NetworkManager::PrepareSession() {
  std::vector<Prefab> prefabs = spawnPrefabs;
  // The player template is spawnable without being listed; it is added to a copy, so spawnPrefabs
  // itself does not grow with each start.
  prefabs.push_back(playerPrefab);
  for (const Prefab& prefab : prefabs) {
    if (prefab.name.empty()) continue;
    if (!prefab.valid()) Log::Warning("[Network] the spawnable " + prefab.name + " is no registered template");
    NetworkClient::RegisterPrefab(prefab.name);
  }
  NetworkSession::Current().sendRate = sendRate;
}

bool NetworkManager::SetupServer() {
  Transport* link = ResolveTransport();
  if (!link) return false;
  PrepareSession();
  ServerEvents events;
  events.connected = [this](NetworkConnection& connection) { OnServerConnectInternal(connection); };
  events.disconnected = [this](NetworkConnection& connection) { OnServerDisconnect(connection); };
  events.error = [this](NetworkConnection* connection, const std::string& error) { OnServerError(connection, error); };
  events.exception = [this](NetworkConnection* connection, const std::string& what) {
    OnServerTransportException(connection, what);
  };
  // Set before Listen so that no early event is missed, and cleared again if listening fails.
  NetworkServer::SetEvents(std::move(events));
  if (!NetworkServer::Listen(*link, maxConnections, floodProtection)) {
    NetworkServer::SetEvents({});
    return false;
  }
  NetworkServer::RegisterHandler<ReadyMessage>(
      [this](NetworkConnection& connection, const ReadyMessage&) { OnServerReady(connection); });
  NetworkServer::RegisterHandler<AddPlayerMessage>(
      [this](NetworkConnection& connection, const AddPlayerMessage&) { OnServerAddPlayer(connection); });
  return true;
}

void NetworkManager::SetupClient() {
  ClientEvents events;
  events.disconnected = [this] { OnClientDisconnect(); };
  events.error = [this](const std::string& error) { OnClientError(error); };
  events.exception = [this](const std::string& what) { OnClientTransportException(what); };
  NetworkClient::SetEvents(std::move(events));
  NetworkClient::RegisterHandler<SceneMessage>([this](const SceneMessage& message) { OnClientSceneMessage(message); });
  clientConnected_ = false;
  playerRequested_ = false;
}

bool NetworkManager::StartServer() {
  if (isNetworkActive()) {
    Log::Warning("[Network] the session is already running");
    return false;
  }
  if (!SetupServer()) return false;
  mode_ = NetworkManagerMode::ServerOnly;
  OnStartServer();
  // With no online scene, or with it already active, there is nothing to load and the objects
  // spawn at once.
  if (onlineScene.empty() || onlineScene == SceneManager::GetActiveScene().name()) {
    networkSceneName_ = onlineScene;
    NetworkServer::SpawnObjects();
  } else {
    ServerChangeScene(onlineScene);
  }
  return true;
}

bool NetworkManager::StartHost() {
  if (isNetworkActive()) {
    Log::Warning("[Network] the session is already running");
    return false;
  }
  if (!SetupServer()) return false;
  mode_ = NetworkManagerMode::Host;
  OnStartServer();
  OnStartHost();
  if (onlineScene.empty() || onlineScene == SceneManager::GetActiveScene().name()) {
    networkSceneName_ = onlineScene;
    NetworkServer::SpawnObjects();
    StartHostClient();
  } else {
    // The host's own client is not started on this path. The flag is set before the scene change
    // begins, so code running during the change can already see it.
    hostClientPending_ = true;
    ServerChangeScene(onlineScene);
  }
  return true;
}

// Needs an active server. The client must be connected before OnClientConnect, since
// ReadyAndAddPlayer does nothing without a connection.
void NetworkManager::StartHostClient() {
  SetupClient();
  OnStartClient();
  NetworkClient::ConnectHost();
  clientConnected_ = true;
  OnClientConnect();
}

bool NetworkManager::StartClient() {
  if (isNetworkActive()) {
    Log::Warning("[Network] the session is already running");
    return false;
  }
  Transport* link = ResolveTransport();
  if (!link) return false;
  PrepareSession();
  SetupClient();
  // Set before Connect because StopClient ignores an offline manager, so a disconnect raised
  // during the call would otherwise have no effect.
  mode_ = NetworkManagerMode::ClientOnly;
  if (!NetworkClient::Connect(*link, networkAddress)) {
    NetworkClient::SetEvents({});
    mode_ = NetworkManagerMode::Offline;
    return false;
  }
  OnStartClient();
  return true;
}

void NetworkManager::StopHost() {
  if (mode_ != NetworkManagerMode::Host) return;
  OnStopHost();
  // This moves the mode from Host to ServerOnly, so StopServer still passes its mode check but
  // does not stop the client again.
  StopClient();
  StopServer();
}

void NetworkManager::StopServer() {
  if ((mode_ != NetworkManagerMode::ServerOnly && mode_ != NetworkManagerMode::Host) || stoppingServer_) return;
  // Guards against re-entry: a hook or event below that calls StopServer again returns at once.
  stoppingServer_ = true;
  if (mode_ == NetworkManagerMode::Host) StopClient();
  OnStopServer();
  NetworkServer::Shutdown();
  mode_ = NetworkManagerMode::Offline;
  networkSceneName_.clear();
  serverSceneLoading_.clear();
  hostClientPending_ = false;
  stoppingServer_ = false;
  // Comes last, when the mode is Offline and the names are cleared, so the load starts from a
  // stopped session.
  LoadOfflineScene();
}

void NetworkManager::StopClient() {
  if ((mode_ != NetworkManagerMode::ClientOnly && mode_ != NetworkManagerMode::Host) || stoppingClient_) return;
  stoppingClient_ = true;
  OnStopClient();
  // Disconnect can raise the disconnected event, which leads back here through OnClientDisconnect;
  // stoppingClient_ turns that second call into a no-op.
  NetworkClient::Disconnect();
  // A host whose client stops carries on as a server, so it keeps its scene name and does not load
  // the offline scene; a plain client goes offline and does both.
  mode_ = mode_ == NetworkManagerMode::Host ? NetworkManagerMode::ServerOnly : NetworkManagerMode::Offline;
  clientSceneLoading_.clear();
  clientConnected_ = false;
  playerRequested_ = false;
  stoppingClient_ = false;
  if (mode_ == NetworkManagerMode::Offline) {
    networkSceneName_.clear();
    LoadOfflineScene();
  }
}

void NetworkManager::LoadOfflineScene() {
  // Skipped while this object is being destroyed, so a teardown does not start a scene load.
  if (!offlineScene.empty() && !gameObject().destroyed()) SceneManager::LoadScene(offlineScene);
}

void NetworkManager::OnServerConnectInternal(NetworkConnection& connection) {
  // The host's own client already shares the scene. For the others this is queued ahead of
  // anything OnServerConnect sends, and messages keep their order.
  if (&connection != NetworkServer::localConnection()) connection.Send(SceneMessage{networkSceneName_});
  OnServerConnect(connection);
}

void NetworkManager::OnServerReady(NetworkConnection& connection) { NetworkServer::SetClientReady(connection); }

void NetworkManager::OnServerAddPlayer(NetworkConnection& connection) {
  // One player object per connection: a repeated request is logged and changes nothing.
  if (connection.identity()) {
    Log::Warning("[Network] connection " + std::to_string(connection.connectionId) + " already has a player object");
    return;
  }
  if (!playerPrefab.valid()) {
    Log::Error("[Network] no player template to make a player object with");
    return;
  }
  Object* player = Object::Instantiate(playerPrefab.name, Vector3::zero, Quaternion::identity);
  // If the server does not accept the new object, it is destroyed rather than left in the scene
  // without an owner.
  if (!NetworkServer::AddPlayerForConnection(connection, player) && player) Object::Destroy(player);
}

// Runs on connecting and again after scene changes, so each step first checks whether it is still
// needed. playerRequested_ covers the wait between asking and the player's spawn: a scene change
// in that gap does not send a second request.
void NetworkManager::ReadyAndAddPlayer() {
  if (!NetworkClient::isConnected()) return;
  if (!NetworkClient::ready()) NetworkClient::Ready();
  if (autoCreatePlayer && !playerRequested_ && !NetworkClient::localPlayer()) {
    playerRequested_ = true;
    NetworkClient::AddPlayer();
  }
}

void NetworkManager::OnClientConnect() { ReadyAndAddPlayer(); }

void NetworkManager::OnClientSceneChanged() { ReadyAndAddPlayer(); }

// Brings the manager's mode in line when the connection ends from the other side; during a local
// stop it does nothing.
void NetworkManager::OnClientDisconnect() { StopClient(); }
