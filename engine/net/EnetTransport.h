#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/net/Transport.h"

struct _ENetHost;
struct _ENetPeer;

// UDP through ENet: one reliable, ordered channel; the listener's peer limit is the
// connection limit. Addresses are IPv4 text ("127.0.0.1") or host names.
class EnetTransport : public Transport {
 public:
  EnetTransport();
  ~EnetTransport() override;

  bool Listen(int maxConnections) override;
  bool listening() const override { return server_ != nullptr; }
  void StopListening() override;
  int Connect(std::string_view address) override;
  bool Send(int connectionId, std::span<const uint8_t> packet) override;
  void Disconnect(int connectionId) override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Flush() override;
  void Shutdown() override;
  float RoundTripTime(int connectionId) const override;
  std::string Address(int connectionId) const override;

  // UDP bytes sent by this transport so far, headers and acknowledgements included.
  uint64_t bytesSent() const;

 private:
  void Service(_ENetHost* host, std::vector<TransportEvent>& events);
  void CloseClient();

  _ENetHost* server_ = nullptr;
  _ENetHost* client_ = nullptr;
  std::unordered_map<int, _ENetPeer*> peers_;
  int clientConnection_ = 0;
  int nextConnectionId_ = 1;
  uint64_t bytesSentBefore_ = 0;
};
