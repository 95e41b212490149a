#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/net/FloodGuard.h"
#include "engine/net/Transport.h"

class NetworkConnection;
struct SceneMessage;

enum class NetworkManagerMode { Offline, ServerOnly, ClientOnly, Host };

// The session manager: starts a host (a server and its own client on the in-process
// connection), a server, or a client, over the Transport on its object. The server runs
// `onlineScene` and tells each joining client to load it; a client that has loaded it says
// it is ready, receives every object, and asks for its player object. The game subclasses
// it and overrides the callbacks, calling the base first where it has a default.
//
// Order of a host's start: OnStartServer, OnStartHost, the online scene loads, scene
// objects spawn, OnStartClient, OnServerConnect (own client), OnClientConnect,
// OnServerSceneChanged. A client's: OnStartClient, connect, the host's scene loads,
// OnClientConnect, OnClientSceneChanged.
class NetworkManager : public Component {
 public:
  static inline thread_local NetworkManager* singleton = nullptr;

  // The host a client connects to; the port is the transport's.
  std::string networkAddress = "localhost";
  // Remote clients the server takes; the host's own client takes no place.
  int maxConnections = 100;
  // Network flushes per second; 0 or less flushes every frame.
  int sendRate = 60;
  std::string onlineScene;
  // Loaded when the session stops, when set.
  std::string offlineScene;
  Prefab playerPrefab;
  // What the server may spawn besides the player template; clients build only these.
  std::vector<Prefab> spawnPrefabs;
  // Ask for a player object (AddPlayer) once the client is ready.
  bool autoCreatePlayer = true;
  bool dontDestroyOnLoad = true;
  FloodProtection floodProtection;
  // The Transport on this object unless set.
  Ref<Transport> transport;

  NetworkManagerMode mode() const { return mode_; }
  bool isNetworkActive() const;
  // The scene the server runs and its clients follow.
  const std::string& networkSceneName() const { return networkSceneName_; }

  bool StartServer();
  bool StartHost();
  bool StartClient();
  void StopHost();
  void StopServer();
  void StopClient();
  // Moves the server and every client to another scene.
  void ServerChangeScene(const std::string& sceneName);

  virtual void OnStartServer() {}
  virtual void OnStartHost() {}
  virtual void OnStartClient() {}
  virtual void OnStopServer() {}
  virtual void OnStopHost() {}
  virtual void OnStopClient() {}
  // A client connected (the host's own too); its objects are destroyed after
  // OnServerDisconnect returns.
  virtual void OnServerConnect(NetworkConnection& connection) {}
  virtual void OnServerDisconnect(NetworkConnection& connection) {}
  // Default: sends the connection every object.
  virtual void OnServerReady(NetworkConnection& connection);
  // Default: makes `playerPrefab` at the origin the connection's player object.
  virtual void OnServerAddPlayer(NetworkConnection& connection);
  virtual void OnServerError(NetworkConnection* connection, const std::string& error) {}
  // A handler threw while handling a client's message.
  virtual void OnServerTransportException(NetworkConnection* connection, const std::string& what) {}
  virtual void OnServerSceneChanged(const std::string& sceneName) {}
  // Default: Ready, then AddPlayer when autoCreatePlayer.
  virtual void OnClientConnect();
  // The connection to the host ended, for any reason. Default: StopClient.
  virtual void OnClientDisconnect();
  virtual void OnClientError(const std::string& error) {}
  virtual void OnClientTransportException(const std::string& what) {}
  // Default: Ready, then AddPlayer when autoCreatePlayer and none was asked for.
  virtual void OnClientSceneChanged();

  void Awake() override;
  void OnDestroy() override;

 private:
  Transport* ResolveTransport();
  void PrepareSession();
  bool SetupServer();
  void SetupClient();
  void StartHostClient();
  void ReadyAndAddPlayer();
  void OnServerConnectInternal(NetworkConnection& connection);
  void OnClientSceneMessage(const SceneMessage& message);
  void OnSceneLoaded(Scene& scene);
  void FinishServerScene();
  void FinishClientScene();
  void LoadOfflineScene();

  NetworkManagerMode mode_ = NetworkManagerMode::Offline;
  std::string networkSceneName_;
  std::string serverSceneLoading_;
  std::string clientSceneLoading_;
  bool hostClientPending_ = false;
  bool clientConnected_ = false;
  bool playerRequested_ = false;
  bool stoppingClient_ = false;
  bool stoppingServer_ = false;
  int sceneListener_ = 0;
};
