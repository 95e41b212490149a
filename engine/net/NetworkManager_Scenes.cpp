// The session manager's scene flow: the server's online scene and the clients following it.
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"

// Clients go not ready first, then the new name is stored and sent, and only then does the host
// load the scene itself; OnSceneLoaded carries on from there. The host's own client gets no
// SceneMessage because it shares the server's scene, and FinishServerScene calls its callback
// instead.
void NetworkManager::ServerChangeScene(const std::string& sceneName) {
  if (!NetworkServer::active() || sceneName.empty()) {
    Log::Warning("[Network] a scene change needs an active server and a scene name");
    return;
  }
  NetworkServer::SetAllClientsNotReady();
  // The host's own player goes with the old scene; its client asks again after the load.
  if (mode_ == NetworkManagerMode::Host) playerRequested_ = false;
  networkSceneName_ = sceneName;
  for (NetworkConnection* connection : NetworkServer::connections())
    if (connection != NetworkServer::localConnection()) connection->Send(SceneMessage{sceneName});
  // Set before LoadScene, so that OnSceneLoaded recognizes the scene even if the load ends inside
  // the call.
  serverSceneLoading_ = sceneName;
  if (!SceneManager::LoadScene(sceneName)) {
    serverSceneLoading_.clear();
    OnServerError(nullptr, "the scene " + sceneName + " is not in the build list");
    FinishServerScene();
  }
}

// Scenes that no session step waits for are ignored. The name is cleared before the finishing
// step, so that a callback there can start another change without having its new name wiped.
void NetworkManager::OnSceneLoaded(Scene& scene) {
  if (!serverSceneLoading_.empty() && scene.name() == serverSceneLoading_) {
    serverSceneLoading_.clear();
    FinishServerScene();
  } else if (!clientSceneLoading_.empty() && scene.name() == clientSceneLoading_) {
    clientSceneLoading_.clear();
    FinishClientScene();
  }
}

void NetworkManager::FinishServerScene() {
  NetworkServer::SpawnObjects();
  if (hostClientPending_) {
    // The host's first load is the server's; its client only starts in it.
    hostClientPending_ = false;
    StartHostClient();
    OnServerSceneChanged(networkSceneName_);
    return;
  }
  OnServerSceneChanged(networkSceneName_);
  if (NetworkClient::isHostClient()) OnClientSceneChanged();
}

void NetworkManager::OnClientSceneMessage(const SceneMessage& message) {
  // A client that is already connected reloads even when the active scene is named again; only a
  // first connect may skip the load.
  const bool stay =
      message.sceneName.empty() || (!clientConnected_ && message.sceneName == SceneManager::GetActiveScene().name());
  networkSceneName_ = message.sceneName;
  if (stay) {
    NetworkClient::PrepareSceneObjects();
    if (!clientConnected_) {
      clientConnected_ = true;
      OnClientConnect();
    }
    return;
  }
  NetworkClient::SetNotReady();
  playerRequested_ = false;
  clientSceneLoading_ = message.sceneName;
  if (!SceneManager::LoadScene(message.sceneName)) {
    clientSceneLoading_.clear();
    OnClientError("the host's scene " + message.sceneName + " is not in the build list");
    StopClient();
  }
}

void NetworkManager::FinishClientScene() {
  // Comes before the callbacks, because their defaults call Ready and the host answers that with
  // its objects.
  NetworkClient::PrepareSceneObjects();
  if (!clientConnected_) {
    clientConnected_ = true;
    OnClientConnect();
  }
  OnClientSceneChanged();
}
