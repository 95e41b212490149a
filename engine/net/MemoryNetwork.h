#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "engine/net/Transport.h"

// An in-process network for exact tests: the memory transports of several peers share one,
// and a packet sent in one peer's frame waits in the receiver's inbox for its next poll,
// in order, whole and without loss. Listeners are found by address name and port.
class MemoryNetwork {
 public:
  MemoryNetwork() = default;
  MemoryNetwork(const MemoryNetwork&) = delete;
  MemoryNetwork& operator=(const MemoryNetwork&) = delete;

  // One transport's side of the network.
  struct Endpoint {
    std::string address;
    std::deque<TransportEvent> inbox;
    // Connection id here -> the other side and its id for the same link.
    std::map<int, std::pair<std::weak_ptr<Endpoint>, int>> links;
    // Links this side accepted as a listener.
    std::set<int> accepted;
    int maxConnections = 0;
    bool listening = false;
    uint16_t port = 0;
  };

  std::shared_ptr<Endpoint> CreateEndpoint(std::string address);
  // False when the address and port are taken; port 0 picks a free one.
  bool Listen(const std::shared_ptr<Endpoint>& endpoint, uint16_t& port, int maxConnections);
  void StopListening(const std::shared_ptr<Endpoint>& endpoint);
  int Connect(const std::shared_ptr<Endpoint>& endpoint, const std::string& address, uint16_t port);
  bool Send(Endpoint& from, int connectionId, std::span<const uint8_t> packet);
  void Disconnect(Endpoint& from, int connectionId);
  void Take(Endpoint& endpoint, std::vector<TransportEvent>& events);
  std::string Address(Endpoint& endpoint, int connectionId);
  void Close(const std::shared_ptr<Endpoint>& endpoint);

 private:
  void DisconnectLocked(Endpoint& from, int connectionId);

  std::mutex mutex_;
  std::map<std::pair<std::string, uint16_t>, std::weak_ptr<Endpoint>> listeners_;
  uint16_t nextFreePort_ = 40000;
  int nextConnectionId_ = 1;
};
