/*
 * Runs a match's session on both sides: it gives a connection that asks for one a player object
 * and drops remote connections that stay silent too long. On the client, OnClientConnect sends a
 * CustomCharacterMessage; on the host, the handler registered in OnStartServer passes it to
 * OnCreateCharacter. Separately, OnServerConnect starts a clock in awaitingJoinRequest_,
 * OnJoinRequest or a disconnect stops it, and Update drops whoever runs out of time. Making the
 * player object does not stop that clock. The error, exception and scene callbacks call the base
 * class and then log.
 */
#include "match/CustomNetworkManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkServer.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"

void CustomNetworkManager::Awake() {
  // The player object comes from the character message, not from the engine's add-player step.
  autoCreatePlayer = false;
  NetworkManager::Awake();
}

void CustomNetworkManager::Start() {
  Log::Info("[NetworkManager] Started..");
  playerName = GameSettings::Username.Stored() ? StringUtil::Utf8Truncate(GameSettings::Username.Read(), 12) : "Player";
}

void CustomNetworkManager::Update() {
  if (awaitingJoinRequest_.empty()) return;
  for (auto it = awaitingJoinRequest_.begin(); it != awaitingJoinRequest_.end();) {
    // With the limit of 15 s, a connection made at real time 100.0 is kept at 114.9 and dropped at
    // 115.0. Real time is used on both sides of the subtraction, so the two stamps stay
    // comparable.
    if (Time::realtimeAsDouble - it->second < JOIN_REQUEST_TIMEOUT) {
      ++it;
      continue;
    }
    // The id may no longer belong to a connection; then there is nobody to disconnect and just the
    // entry goes.
    if (NetworkConnection* connection = NetworkServer::FindConnection(it->first)) {
      Log::Warning("[NetworkManager] " + connection->address + " sent no join request within " +
                   std::to_string(static_cast<int>(JOIN_REQUEST_TIMEOUT)) + " s; disconnected.");
      connection->Disconnect();
    }
    it = awaitingJoinRequest_.erase(it);
  }
}

void CustomNetworkManager::OnJoinRequest(const NetworkConnection& connection) {
  // Erasing an id that is not in the map does nothing, so repeated requests and the host's own
  // connection, which is never entered, need no check.
  awaitingJoinRequest_.erase(connection.connectionId);
}

void CustomNetworkManager::OnStartServer() {
  Log::Info("[NetworkManager] Server Started.");
  // The handler captures this manager, so it must not stay registered longer than the manager
  // lives; OnStopServer takes it out again.
  NetworkServer::RegisterHandler<CustomCharacterMessage>(
      [this](NetworkConnection& connection, const CustomCharacterMessage& message) {
        OnCreateCharacter(connection, message);
      },
      true);
}

void CustomNetworkManager::OnStopServer() {
  NetworkServer::UnregisterHandler<CustomCharacterMessage>();
  // Ids left over from this session would otherwise be timed against connections of the next one.
  awaitingJoinRequest_.clear();
}

void CustomNetworkManager::OnCreateCharacter(NetworkConnection& connection, const CustomCharacterMessage&) {
  // One player object per connection: a repeated message stops here, before anything is
  // instantiated.
  if (connection.identity()) {
    Log::Warning("[NetworkManager] " + connection.address + " asked for a second player object; ignored.");
    return;
  }
  Object* player = Object::Instantiate(playerPrefab.name, Vector3(0, PLAYER_SPAWN_HEIGHT, 0), Quaternion::identity);
  if (!player) {
    Log::Error("[NetworkManager] the player template " + playerPrefab.name + " could not be made");
    return;
  }
  // A refused object belongs to no connection, so it is destroyed here rather than left in the
  // scene.
  if (!NetworkServer::AddPlayerForConnection(connection, player)) Object::Destroy(player);
}

void CustomNetworkManager::OnServerConnect(NetworkConnection& connection) {
  NetworkManager::OnServerConnect(connection);
  Log::Info("[NetworkManager] Player Connected: " + connection.address);
  // Compared by address: the host's own client gets no clock and cannot be timed out.
  if (&connection != NetworkServer::localConnection())
    awaitingJoinRequest_[connection.connectionId] = Time::realtimeAsDouble;
}

void CustomNetworkManager::OnServerDisconnect(NetworkConnection& connection) {
  NetworkManager::OnServerDisconnect(connection);
  Log::Info("[NetworkManager] Server disconnected: " + connection.address);
  // Without this, Update would later look up a connection that has already left, or another one
  // that had been given the same id.
  awaitingJoinRequest_.erase(connection.connectionId);
}

void CustomNetworkManager::OnServerError(NetworkConnection* connection, const std::string& error) {
  NetworkManager::OnServerError(connection, error);
  Log::Info("[NetworkManager] Server error: " + error);
}

void CustomNetworkManager::OnServerTransportException(NetworkConnection* connection, const std::string& what) {
  NetworkManager::OnServerTransportException(connection, what);
  Log::Info("[NetworkManager] Server exception: " + what);
}

void CustomNetworkManager::OnServerSceneChanged(const std::string& sceneName) {
  NetworkManager::OnServerSceneChanged(sceneName);
  Log::Info("[NetworkManager] Server scene changed: " + sceneName);
}

void CustomNetworkManager::OnClientConnect() {
  NetworkManager::OnClientConnect();
  Log::Info("[NetworkManager] Client Connected.");
  // This message is what makes the host create the player object, since automatic creation is
  // switched off in Awake.
  CustomCharacterMessage message;
  message.chosenClass = chosenCharacter;
  NetworkClient::Send(message);
}

void CustomNetworkManager::OnClientDisconnect() {
  NetworkManager::OnClientDisconnect();
  Log::Info("[NetworkManager] Client disconnected. ");
}

void CustomNetworkManager::OnClientError(const std::string& error) {
  NetworkManager::OnClientError(error);
  Log::Info("[NetworkManager] Client error: " + error);
}

void CustomNetworkManager::OnClientTransportException(const std::string& what) {
  NetworkManager::OnClientTransportException(what);
  Log::Info("[NetworkManager] Client exception: " + what);
}

void CustomNetworkManager::OnClientSceneChanged() {
  NetworkManager::OnClientSceneChanged();
  Log::Info("[NetworkManager] Client scene changed.");
}

void CustomNetworkManager::ScreenMessage(std::string_view text) {
  Object* canvas = Object::Find("Canvas_Control");
  if (!canvas) return;
  Object* message = Object::Instantiate(screenMessage.name, &canvas->transform());
  if (!message) return;
  // A template without a Text still appears, with its content unchanged.
  if (Text* label = message->GetComponentInChildren<Text>()) label->text = std::string(text);
  message->transform().SetAsLastSibling();
  // The offset is local to the canvas, so it is set after the message has been made a child of it.
  message->transform().SetLocalPosition(Vector3(0, -20, 0));
}
