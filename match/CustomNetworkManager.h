#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Templates.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkMessage.h"

// Sent once by each client when it has connected; the host then makes its player object.
struct CustomCharacterMessage {
  static constexpr uint16_t messageId = firstGameMessageId;
  static constexpr std::string_view messageName = "CustomCharacterMessage";
  int32_t chosenClass = 0;
  void Serialize(NetworkWriter& writer) const { writer.WriteInt32(chosenClass); }
  void Deserialize(NetworkReader& reader) { chosenClass = reader.ReadInt32(); }
};

// The game's session manager: makes the player object of every connection (the host's own
// client included) far above the map and logs the session's events.
class CustomNetworkManager : public NetworkManager {
 public:
  static constexpr float PLAYER_SPAWN_HEIGHT = 10000.f;
  // A remote connection whose player has not sent its join request this long after it
  // connected is dropped, so that silent connections cannot keep the server full.
  static constexpr double JOIN_REQUEST_TIMEOUT = 15.0;

  // The pop-up message template, shown under "Canvas_Control".
  Prefab screenMessage;
  // Sent in the character message; the host does not read it.
  int32_t chosenCharacter = 0;
  // The name of this device's player: "Username" cut to 12 characters, "Player" without one.
  std::string playerName = "Player";

  static CustomNetworkManager* Instance() { return dynamic_cast<CustomNetworkManager*>(singleton); }
  // The players a match holds, as the server lists show them beside a count that includes
  // the host's own player: the connection limit (remote players) and the host's own place.
  static int PlayerPlaces() { return singleton ? singleton->maxConnections + 1 : 0; }

  // Shows a pop-up message to the local user; nothing without a "Canvas_Control" object.
  void ScreenMessage(std::string_view text);
  // Host: this connection's player has sent a join request that counts.
  void OnJoinRequest(const NetworkConnection& connection);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnStartServer() override;
  void OnStopServer() override;
  void OnServerConnect(NetworkConnection& connection) override;
  void OnServerDisconnect(NetworkConnection& connection) override;
  void OnServerError(NetworkConnection* connection, const std::string& error) override;
  void OnServerTransportException(NetworkConnection* connection, const std::string& what) override;
  void OnServerSceneChanged(const std::string& sceneName) override;
  void OnClientConnect() override;
  void OnClientDisconnect() override;
  void OnClientError(const std::string& error) override;
  void OnClientTransportException(const std::string& what) override;
  void OnClientSceneChanged() override;

 private:
  void OnCreateCharacter(NetworkConnection& connection, const CustomCharacterMessage& message);

  // Host: remote connections still to send their join request, by id, with the real time
  // they connected at.
  std::map<int, double> awaitingJoinRequest_;
};
