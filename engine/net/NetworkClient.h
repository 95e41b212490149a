#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/MessageHandlers.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/Transport.h"

class LocalConnection;
class NetworkIdentity;
struct CallMessage;
struct SpawnMessage;

// What the client tells its owner (the session manager) about.
struct ClientEvents {
  // The connection ended: the host closed it, it never came up, or Disconnect was called.
  std::function<void()> disconnected;
  // A failed connect, malformed or unknown data: already logged.
  std::function<void(const std::string&)> error;
  // A handler threw while handling a message from the host: already logged.
  std::function<void(const std::string&)> exception;
};

// The client side of the session on this peer: a connection to a host over a transport,
// or the host's own client over the in-process connection. Its statics act on the calling
// peer's client.
class NetworkClient {
 public:
  // Connecting or connected, the host's own client included.
  static bool active();
  static bool isConnected();
  static bool isHostClient();
  static bool ready();
  static NetworkConnection* connection();
  static NetworkIdentity* localPlayer();
  // Why the host refused this client's last connection ("The server is full."); empty when
  // it did not. Kept after the client stops, until it connects again.
  static const std::string& refusal();

  // Connects to `address` at the transport's port; false when it cannot even start.
  static bool Connect(Transport& transport, std::string_view address);
  // The host's own client; the server must be active.
  static void ConnectHost();
  static void Disconnect();
  static void SetEvents(ClientEvents events);

  // Tells the host the scene is loaded, so that it sends the objects.
  static bool Ready();
  // At a scene change: the host sends nothing more until Ready again.
  static void SetNotReady();
  // Asks the host for this client's player object.
  static bool AddPlayer();
  // Puts away the loaded scene's objects that have a scene id until the host spawns them.
  static void PrepareSceneObjects();

  // The templates a host may have this client build; nothing else is ever built from a
  // name that came over the network.
  static void RegisterPrefab(std::string_view templateName);
  static bool IsRegisteredPrefab(std::string_view templateName);

  static NetworkIdentity* FindSpawned(uint32_t netId);
  static std::vector<NetworkIdentity*> spawned();

  template <NetworkMessage T>
  static void RegisterHandler(std::function<void(const T&)> handler) {
    Instance().handlers_.Register<T>(
        [handler = std::move(handler)](NetworkConnection&, const T& message) { handler(message); }, false);
  }
  template <NetworkMessage T>
  static void UnregisterHandler() {
    Instance().handlers_.Unregister(T::messageId);
  }
  template <NetworkMessage T>
  static bool Send(const T& message) {
    NetworkConnection* link = connection();
    if (!link) return false;
    link->Send(message);
    return true;
  }

  NetworkClient();
  ~NetworkClient();
  NetworkClient(const NetworkClient&) = delete;
  NetworkClient& operator=(const NetworkClient&) = delete;

 private:
  friend class NetworkSession;
  friend class NetworkServer;
  friend class NetworkIdentity;

  static NetworkClient& Instance();

  // Session phases.
  Transport* transport() const { return transport_.get(); }
  void Stop();
  bool OwnsTransportConnection(int connectionId) const;
  void HandleEvent(TransportEvent& event);
  void ProcessLocal();
  void Flush();
  void ReleaseRetired() { retired_.clear(); }

  void HandlePacket(std::span<const uint8_t> packet);
  void HandleMessage(uint16_t messageId, std::span<const uint8_t> payload);
  void ReportError(const std::string& text);
  void OnSpawn(const SpawnMessage& message);
  void OnObjectDestroy(uint32_t netId);
  void OnCall(const CallMessage& message);
  void OnIdentityDestroyed(NetworkIdentity& identity);
  void ResetSpawned();
  void RegisterSessionHandlers();

  bool active_ = false;
  bool connected_ = false;
  bool ready_ = false;
  bool host_ = false;
  Ref<Transport> transport_;
  std::string address_;
  std::string refusal_;
  int transportConnection_ = 0;
  std::unique_ptr<NetworkConnection> connection_;
  LocalConnection* local_ = nullptr;
  // Connections that ended this frame: kept until the phase that ended them is over.
  std::vector<std::unique_ptr<NetworkConnection>> retired_;
  ClientEvents events_;
  MessageHandlers handlers_;
  std::map<uint32_t, Ref<NetworkIdentity>> spawned_;
  std::map<uint32_t, Ref<NetworkIdentity>> sceneObjects_;
  std::set<std::string, std::less<>> prefabs_;
  Ref<NetworkIdentity> localPlayer_;
};
