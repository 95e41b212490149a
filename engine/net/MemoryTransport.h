#pragma once
#include <memory>
#include <string>

#include "engine/net/MemoryNetwork.h"
#include "engine/net/Transport.h"

// A transport over a MemoryNetwork shared by the peers of a test: exact, in order and
// deterministic. A server listens under this transport's `address` and `port`; clients
// connect to that name. Set `network` before starting.
class MemoryTransport : public Transport {
 public:
  std::shared_ptr<MemoryNetwork> network;
  // This side's address name, which the other side reads as the connection's address.
  std::string address = "localhost";
  // What RoundTripTime reports for every connection.
  float roundTripTime = 0.f;

  bool Listen(int maxConnections) override;
  bool listening() const override;
  void StopListening() override;
  int Connect(std::string_view address) override;
  bool Send(int connectionId, std::span<const uint8_t> packet) override;
  void Disconnect(int connectionId) override;
  void Poll(std::vector<TransportEvent>& events) override;
  void Flush() override {}
  void Shutdown() override;
  float RoundTripTime(int connectionId) const override;
  std::string Address(int connectionId) const override;

 private:
  bool EnsureEndpoint();

  std::shared_ptr<MemoryNetwork::Endpoint> endpoint_;
};
