/*
 * Carries connections over up to two ENet hosts, a listening server and a client with a single
 * peer. Both share the peers_ map and one id counter, and each ENet peer holds its id in its data
 * pointer, so events can be traced back to a connection. An id missing from peers_ is finished for
 * the caller, even if ENet still works on the peer, and its later events are dropped. Poll must be
 * called regularly, since it drives the handshakes and resends as well as collecting events.
 */
#include "engine/net/EnetTransport.h"

#include <enet/enet.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/net/EnetRuntime.h"
#include "engine/net/NetworkLimits.h"

namespace {
// Bounds one poll, so that a flood cannot hold a frame forever.
constexpr int kMaxEventsPerPoll = 4096;

// The id is stored in the pointer value itself, so nothing is allocated or freed. A peer without
// an id reads as 0, which is never given out because the counter starts at 1.
int IdOf(const ENetPeer* peer) { return static_cast<int>(reinterpret_cast<intptr_t>(peer->data)); }

void SetId(ENetPeer* peer, int id) { peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(id)); }

void ApplyLimits(ENetHost* host) { host->maximumPacketSize = NetworkLimits::maxPacketBytes; }
}  // namespace

EnetTransport::EnetTransport() { EnetRuntime::Initialise(); }

EnetTransport::~EnetTransport() { Shutdown(); }

bool EnetTransport::Listen(int maxConnections) {
  if (server_) return true;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  const size_t peers =
      static_cast<size_t>(std::clamp(maxConnections, 1, static_cast<int>(ENET_PROTOCOL_MAXIMUM_PEER_ID)));
  // One channel, and no bandwidth limit in either direction.
  server_ = enet_host_create(&address, peers, 1, 0, 0);
  if (!server_) {
    Log::Error("[EnetTransport] could not listen on port " + std::to_string(port));
    return false;
  }
  ApplyLimits(server_);
  // Read back from the host, for the case where port 0 asked the system to choose.
  port = server_->address.port;
  return true;
}

void EnetTransport::StopListening() {
  if (!server_) return;
  // What is queued goes out before the disconnect notices.
  enet_host_flush(server_);
  for (size_t i = 0; i < server_->peerCount; ++i) {
    ENetPeer* peer = &server_->peers[i];
    if (peer->state == ENET_PEER_STATE_DISCONNECTED) continue;
    // Closing locally reports no Disconnected events: the ids just vanish, and disconnect_now
    // sends its notice without raising one.
    peers_.erase(IdOf(peer));
    enet_peer_disconnect_now(peer, 0);
  }
  // The host's counter dies with it, so its total is kept for bytesSent.
  bytesSentBefore_ += server_->totalSentData;
  enet_host_destroy(server_);
  server_ = nullptr;
}

int EnetTransport::Connect(std::string_view hostAddress) {
  if (client_) {
    Log::Error("[EnetTransport] already connected to a host");
    return 0;
  }
  ENetAddress address{};
  const std::string text(hostAddress);
  // A numeric address is tried first; only if that fails is the text resolved as a host name,
  // which can block.
  if (enet_address_set_host_ip(&address, text.c_str()) != 0 && enet_address_set_host(&address, text.c_str()) != 0) {
    Log::Error("[EnetTransport] could not resolve " + text);
    return 0;
  }
  address.port = port;
  client_ = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!client_) {
    Log::Error("[EnetTransport] could not open a client socket");
    return 0;
  }
  ApplyLimits(client_);
  // This only starts the handshake. The id is usable as a key at once, but success or failure
  // arrives later from Poll as Connected or Disconnected.
  ENetPeer* peer = enet_host_connect(client_, &address, 1, 0);
  if (!peer) {
    CloseClient();
    return 0;
  }
  const int id = nextConnectionId_++;
  SetId(peer, id);
  peers_[id] = peer;
  clientConnection_ = id;
  return id;
}

bool EnetTransport::Send(int connectionId, std::span<const uint8_t> packet) {
  auto found = peers_.find(connectionId);
  if (found == peers_.end() || packet.size() > NetworkLimits::maxPacketBytes) return false;
  ENetPacket* enetPacket = enet_packet_create(packet.data(), packet.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!enetPacket) return false;
  // ENet takes over the packet only when the send succeeds; after a failure it is still ours to
  // destroy.
  if (enet_peer_send(found->second, 0, enetPacket) != 0) {
    enet_packet_destroy(enetPacket);
    return false;
  }
  return true;
}

void EnetTransport::Disconnect(int connectionId) {
  auto found = peers_.find(connectionId);
  if (found == peers_.end()) return;
  ENetPeer* peer = found->second;
  // Erased before the peer is closed, so the caller gets no Disconnected event for a disconnect it
  // asked for.
  peers_.erase(found);
  // The client host serves this one connection, so the whole host goes with it.
  if (client_ && peer->host == client_) {
    CloseClient();
    return;
  }
  // A kicked client still gets what was sent to it before the disconnect.
  enet_peer_disconnect_later(peer, 0);
}

void EnetTransport::CloseClient() {
  if (!client_) return;
  enet_host_flush(client_);
  for (size_t i = 0; i < client_->peerCount; ++i) {
    ENetPeer* peer = &client_->peers[i];
    peers_.erase(IdOf(peer));
    if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, 0);
  }
  bytesSentBefore_ += client_->totalSentData;
  enet_host_destroy(client_);
  client_ = nullptr;
  clientConnection_ = 0;
}

void EnetTransport::Service(ENetHost* host, std::vector<TransportEvent>& events) {
  ENetEvent event;
  for (int i = 0; i < kMaxEventsPerPoll; ++i) {
    // A timeout of 0 handles what is waiting and returns without blocking the frame.
    const int result = enet_host_service(host, &event, 0);
    if (result < 0) {
      events.push_back({TransportEvent::Type::Error, 0, {}, "socket error while servicing ENet"});
      return;
    }
    if (result == 0) return;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // An incoming peer gets its id here, while an outgoing one already got it in Connect.
        if (host == server_) {
          const int id = nextConnectionId_++;
          SetId(event.peer, id);
          peers_[id] = event.peer;
          events.push_back({TransportEvent::Type::Connected, id, {}, {}});
        } else if (peers_.contains(IdOf(event.peer))) {
          events.push_back({TransportEvent::Type::Connected, IdOf(event.peer), {}, {}});
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // Data still arriving from a peer we have disconnected is not reported.
        if (peers_.contains(IdOf(event.peer)))
          events.push_back({TransportEvent::Type::Data,
                            IdOf(event.peer),
                            {event.packet->data, event.packet->data + event.packet->dataLength},
                            {}});
        // A received packet belongs to us, so it is freed whether or not it was reported.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        if (peers_.erase(IdOf(event.peer)) > 0)
          events.push_back({TransportEvent::Type::Disconnected, IdOf(event.peer), {}, {}});
        // Cleared last, because the event above needs the id, and cleared at all because ENet
        // reuses peer slots for new connections.
        SetId(event.peer, 0);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
}

void EnetTransport::Poll(std::vector<TransportEvent>& events) {
  if (server_) Service(server_, events);
  if (client_) {
    Service(client_, events);
    // The host went away or never answered: the socket is of no more use.
    if (!peers_.contains(clientConnection_)) CloseClient();
  }
}

void EnetTransport::Flush() {
  if (server_) enet_host_flush(server_);
  if (client_) enet_host_flush(client_);
}

void EnetTransport::Shutdown() {
  StopListening();
  CloseClient();
  peers_.clear();
}

float EnetTransport::RoundTripTime(int connectionId) const {
  auto found = peers_.find(connectionId);
  // ENet counts in milliseconds: 85 becomes 0.085 seconds. An unknown id gives 0.
  return found == peers_.end() ? 0.f : static_cast<float>(found->second->roundTripTime) / 1000.f;
}

std::string EnetTransport::Address(int connectionId) const {
  auto found = peers_.find(connectionId);
  if (found == peers_.end()) return {};
  char text[64] = {};
  if (enet_address_get_host_ip(&found->second->address, text, sizeof text) != 0) return {};
  return text;
}

uint64_t EnetTransport::bytesSent() const {
  // Starts from the hosts already closed, so the total does not fall when one shuts down.
  uint64_t total = bytesSentBefore_;
  if (server_) total += server_->totalSentData;
  if (client_) total += client_->totalSentData;
  return total;
}
