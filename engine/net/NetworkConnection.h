#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/NetworkMessage.h"

class NetworkIdentity;

// One end of a session link: on the host one per client (its own client included), on a
// client the one to the host. Messages are batched into packets that go out at the frame's
// network flush, in the order sent. Connections belong to the session: read them where
// they are handed out and never keep the pointer across frames.
class NetworkConnection {
 public:
  NetworkConnection(int connectionId, std::string address);
  virtual ~NetworkConnection();
  NetworkConnection(const NetworkConnection&) = delete;
  NetworkConnection& operator=(const NetworkConnection&) = delete;

  const int connectionId;
  // The other side's IP address without its port; "localhost" for the host's own client.
  const std::string address;
  bool isAuthenticated = false;

  // On the host: the client has loaded the scene and receives the objects.
  bool isReady() const { return ready_; }
  // Round-trip time in seconds.
  virtual float rtt() const = 0;
  // Ends the connection at this frame's network flush, after what was sent before it.
  void Disconnect();
  bool disconnectRequested() const { return disconnectRequested_; }
  // On the host: this connection's player object, or null.
  NetworkIdentity* identity() const { return identity_.get(); }

  template <NetworkMessage T>
  void Send(const T& message);
  // One message whose payload is already written; `name` is for the log.
  void Send(uint16_t messageId, std::span<const uint8_t> payload, std::string_view name);

  // Hands the batched packets on; the session calls it at the network flush.
  virtual void Flush() = 0;

 protected:
  std::vector<std::vector<uint8_t>> TakePackets();

 private:
  static void RefuseOverCap(std::string_view name);

  friend class NetworkServer;
  friend class NetworkClient;

  std::vector<std::vector<uint8_t>> packets_;
  bool ready_ = false;
  bool disconnectRequested_ = false;
  Ref<NetworkIdentity> identity_;
  std::vector<Ref<NetworkIdentity>> owned_;
};

template <NetworkMessage T>
void NetworkConnection::Send(const T& message) {
  NetworkWriter writer;
  message.Serialize(writer);
  if (writer.failed()) {
    RefuseOverCap(T::messageName);
    return;
  }
  Send(T::messageId, writer.data(), T::messageName);
}
