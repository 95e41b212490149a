/*
 * Imitates a network in memory, passing packets and connection events straight into the other
 * endpoint's inbox. Listeners are found by address and port, and each link is a pair of records,
 * one per endpoint, naming the other side and its id there. Both registries hold weak references,
 * so neither keeps an endpoint alive. One mutex guards all of this, and an endpoint sees what
 * happened to it when it calls Take.
 */
#include "engine/net/MemoryNetwork.h"

#include "engine/net/NetworkLimits.h"

std::shared_ptr<MemoryNetwork::Endpoint> MemoryNetwork::CreateEndpoint(std::string address) {
  auto endpoint = std::make_shared<Endpoint>();
  endpoint->address = std::move(address);
  return endpoint;
}

bool MemoryNetwork::Listen(const std::shared_ptr<Endpoint>& endpoint, uint16_t& port, int maxConnections) {
  std::lock_guard lock(mutex_);
  auto taken = [&](uint16_t candidate) {
    auto it = listeners_.find({endpoint->address, candidate});
    // A listener that was destroyed without stopping leaves an expired entry, which counts as
    // free.
    return it != listeners_.end() && !it->second.expired();
  };
  if (port == 0) {
    while (taken(nextFreePort_)) ++nextFreePort_;
    // The chosen port goes back to the caller through the reference, and the counter moves on so
    // that the next search starts after it.
    port = nextFreePort_++;
  }
  auto& slot = listeners_[{endpoint->address, port}];
  if (!slot.expired()) return false;
  slot = endpoint;
  endpoint->listening = true;
  endpoint->port = port;
  endpoint->maxConnections = maxConnections;
  return true;
}

void MemoryNetwork::StopListening(const std::shared_ptr<Endpoint>& endpoint) {
  std::lock_guard lock(mutex_);
  if (!endpoint->listening) return;
  listeners_.erase({endpoint->address, endpoint->port});
  endpoint->listening = false;
  // Works on a copy, because DisconnectLocked erases from accepted while the loop runs.
  const auto accepted = endpoint->accepted;
  for (int id : accepted) DisconnectLocked(*endpoint, id);
}

int MemoryNetwork::Connect(const std::shared_ptr<Endpoint>& endpoint, const std::string& address, uint16_t port) {
  std::lock_guard lock(mutex_);
  const int id = nextConnectionId_++;
  auto found = listeners_.find({address, port});
  std::shared_ptr<Endpoint> server = found == listeners_.end() ? nullptr : found->second.lock();
  // No listener and a full one look alike to the caller: it still gets an id, and the refusal
  // arrives as a Disconnected event.
  if (!server || static_cast<int>(server->accepted.size()) >= server->maxConnections) {
    endpoint->inbox.push_back({TransportEvent::Type::Disconnected, id, {}, {}});
    return id;
  }
  // Each side has its own id from the shared counter. If it stands at 5, the client gets 5 and the
  // server 6, and each link stores the other's number.
  const int serverSideId = nextConnectionId_++;
  endpoint->links[id] = {server, serverSideId};
  server->links[serverSideId] = {endpoint, id};
  server->accepted.insert(serverSideId);
  server->inbox.push_back({TransportEvent::Type::Connected, serverSideId, {}, {}});
  endpoint->inbox.push_back({TransportEvent::Type::Connected, id, {}, {}});
  return id;
}

bool MemoryNetwork::Send(Endpoint& from, int connectionId, std::span<const uint8_t> packet) {
  if (packet.size() > NetworkLimits::maxPacketBytes) return false;
  std::lock_guard lock(mutex_);
  auto link = from.links.find(connectionId);
  if (link == from.links.end()) return false;
  if (auto other = link->second.first.lock())
    other->inbox.push_back({TransportEvent::Type::Data, link->second.second, {packet.begin(), packet.end()}, {}});
  // True means the link exists, not that the other endpoint was still there to receive.
  return true;
}

void MemoryNetwork::Disconnect(Endpoint& from, int connectionId) {
  std::lock_guard lock(mutex_);
  DisconnectLocked(from, connectionId);
}

// Expects mutex_ to be held. Both halves of the link go, but only the other side is sent an event;
// an unknown id does nothing.
void MemoryNetwork::DisconnectLocked(Endpoint& from, int connectionId) {
  auto link = from.links.find(connectionId);
  if (link == from.links.end()) return;
  if (auto other = link->second.first.lock()) {
    other->links.erase(link->second.second);
    other->accepted.erase(link->second.second);
    other->inbox.push_back({TransportEvent::Type::Disconnected, link->second.second, {}, {}});
  }
  from.links.erase(link);
  from.accepted.erase(connectionId);
}

void MemoryNetwork::Take(Endpoint& endpoint, std::vector<TransportEvent>& events) {
  std::lock_guard lock(mutex_);
  while (!endpoint.inbox.empty()) {
    // Oldest first, so Connected comes before the link's data, and data sent before a disconnect
    // is still delivered.
    events.push_back(std::move(endpoint.inbox.front()));
    endpoint.inbox.pop_front();
  }
}

std::string MemoryNetwork::Address(Endpoint& endpoint, int connectionId) {
  std::lock_guard lock(mutex_);
  auto link = endpoint.links.find(connectionId);
  if (link == endpoint.links.end()) return {};
  auto other = link->second.first.lock();
  return other ? other->address : std::string();
}

void MemoryNetwork::Close(const std::shared_ptr<Endpoint>& endpoint) {
  // Comes before the lock below because it takes the same mutex itself.
  StopListening(endpoint);
  std::lock_guard lock(mutex_);
  // After StopListening only outgoing links are left; they are copied since disconnecting erases
  // them.
  const auto links = endpoint->links;
  for (const auto& [id, unused] : links) DisconnectLocked(*endpoint, id);
  // Events not yet taken are thrown away, so a closed endpoint has nothing left to report.
  endpoint->inbox.clear();
}
