#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/net/FloodGuard.h"
#include "engine/net/MessageHandlers.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/Transport.h"

class LocalConnection;
class NetworkIdentity;
class Object;
struct CallMessage;

// What the server tells its owner (the session manager) about.
struct ServerEvents {
  std::function<void(NetworkConnection&)> connected;
  // Before the connection's objects are destroyed.
  std::function<void(NetworkConnection&)> disconnected;
  // Refused connections, malformed or unknown data, floods: already logged.
  std::function<void(NetworkConnection*, const std::string&)> error;
  // A handler threw while handling a connection's message: already logged.
  std::function<void(NetworkConnection*, const std::string&)> exception;
};

// The host side of the session on this peer. Its statics act on the calling peer's server.
// Every message from a client is checked: its size, its form, its sender's budget
// (FloodGuard) and, for a command, that the sender owns the object. What fails is logged
// and dropped; what the host logs because of one client is itself held to a budget, and a
// client that keeps sending malformed messages is disconnected.
class NetworkServer {
 public:
  static bool active();
  // `maxConnections` counts remote clients only; the host's own client takes no place. A
  // client beyond it is told why (RefusedMessage) and disconnected.
  static bool Listen(Transport& transport, int maxConnections, const FloodProtection& floodProtection = {});
  // Closes every connection and unspawns every object (templates' copies are destroyed).
  static void Shutdown();
  static void SetEvents(ServerEvents events);

  // In id order; the host's own client (id 0) first.
  static std::vector<NetworkConnection*> connections();
  static NetworkConnection* localConnection();
  static NetworkConnection* FindConnection(int connectionId);

  // Spawns an object on every ready client with its pose and owner. A template's copy
  // must come from a registered spawnable (NetworkClient::RegisterPrefab); a scene object
  // needs its scene id.
  static bool Spawn(Object* object, NetworkConnection* owner = nullptr);
  // Destroys the object here and on every client.
  static void Destroy(Object* object);
  // Spawns the scene objects (non-zero scene id) of the loaded scenes not yet spawned.
  static void SpawnObjects();
  // Spawns `player` as the connection's player object; false when it already has one.
  static bool AddPlayerForConnection(NetworkConnection& connection, Object* player);
  // Sends the connection every spawned object; later spawns and calls follow them.
  static void SetClientReady(NetworkConnection& connection);
  // But the host's own client, which shares the server's objects.
  static void SetAllClientsNotReady();
  // Destroys every object the connection owns, its player included.
  static void DestroyPlayerForConnection(NetworkConnection& connection);
  static NetworkIdentity* FindSpawned(uint32_t netId);
  static std::vector<NetworkIdentity*> spawned();
  // Inside a command's handler: the connection that sent it; else null.
  static NetworkConnection* commandSender();

  // With requireAuthentication, messages from connections not (or no longer) marked
  // authenticated are dropped.
  template <NetworkMessage T>
  static void RegisterHandler(std::function<void(NetworkConnection&, const T&)> handler,
                              bool requireAuthentication = true) {
    Instance().handlers_.Register<T>(std::move(handler), requireAuthentication);
  }
  template <NetworkMessage T>
  static void UnregisterHandler() {
    Instance().handlers_.Unregister(T::messageId);
  }
  template <NetworkMessage T>
  static void SendToAll(const T& message, bool readyOnly = false) {
    for (NetworkConnection* connection : connections())
      if (!readyOnly || connection->isReady()) connection->Send(message);
  }

  NetworkServer();
  ~NetworkServer();
  NetworkServer(const NetworkServer&) = delete;
  NetworkServer& operator=(const NetworkServer&) = delete;

 private:
  friend class NetworkSession;
  friend class NetworkClient;
  friend class NetworkIdentity;
  friend class NetworkBehaviour;

  struct Client {
    std::unique_ptr<NetworkConnection> connection;
    // None for the host's own client.
    std::unique_ptr<FloodGuard> guard;
    std::unique_ptr<LogBudget> logBudget;
    int malformedMessages = 0;
  };

  static NetworkServer& Instance();

  // Session phases.
  Transport* transport() const { return transport_.get(); }
  void Stop();
  void HandleEvent(TransportEvent& event);
  void ProcessLocal();
  void Flush();
  void ReleaseRetired() { retired_.clear(); }

  void AddLocalConnection(std::unique_ptr<LocalConnection> connection);
  void RemoveConnection(int connectionId, bool notify);
  void Refuse(int connectionId, const std::string& address);
  void HandlePacket(const Client& client, std::span<const uint8_t> packet);
  bool Serves(const NetworkConnection& connection) const;
  void HandleMessage(NetworkConnection& connection, uint16_t messageId, std::span<const uint8_t> payload);
  void OnCall(NetworkConnection& connection, const CallMessage& message);
  void ReportError(NetworkConnection* connection, const std::string& text);
  // Reports the message and counts it against a remote sender, which goes at the limit.
  void ReportMalformed(NetworkConnection& connection, const std::string& text);
  void SendToReady(uint16_t messageId, std::span<const uint8_t> payload, std::string_view name);
  void SendSpawn(NetworkIdentity& identity, NetworkConnection& connection);
  void Unspawn(NetworkIdentity& identity);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void RegisterSessionHandlers();

  bool active_ = false;
  Ref<Transport> transport_;
  int maxConnections_ = 0;
  FloodProtection floodProtection_;
  ServerEvents events_;
  MessageHandlers handlers_;
  std::map<int, Client> clients_;
  // Connections that left this frame: kept until the phase that removed them is over.
  std::vector<Client> retired_;
  std::map<uint32_t, Ref<NetworkIdentity>> spawned_;
  uint32_t nextNetId_ = 1;
  NetworkConnection* commandSender_ = nullptr;
};
