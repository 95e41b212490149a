/*
 * Wraps one ENet datagram socket that never blocks the caller. Open must succeed before SendTo or
 * Receive does anything; on a closed socket they return false and nothing. The members change only
 * once a bind has fully succeeded, so a failed Open leaves the object closed, and the destructor
 * closes whatever is still open.
 */
#include "engine/net/DiscoverySocket.h"

#include <enet/enet.h>

#include "engine/net/EnetRuntime.h"
#include "engine/net/NetworkLimits.h"

DiscoverySocket::DiscoverySocket() { EnetRuntime::Initialise(); }

DiscoverySocket::~DiscoverySocket() { Close(); }

bool DiscoverySocket::Open(uint16_t port, bool allowBroadcast) {
  // Reopening drops the old socket first, even if the new bind then fails.
  Close();
  const ENetSocket socket = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (socket == ENET_SOCKET_NULL) return false;
  enet_socket_set_option(socket, ENET_SOCKOPT_NONBLOCK, 1);
  // Address reuse has to be set before the bind to have an effect on it.
  enet_socket_set_option(socket, ENET_SOCKOPT_REUSEADDR, 1);
  if (allowBroadcast) enet_socket_set_option(socket, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  ENetAddress bound{};
  // The bound address is read back because a request for port 0 leaves the choice to the system,
  // and port() must report the real number.
  if (enet_socket_bind(socket, &address) != 0 || enet_socket_get_address(socket, &bound) != 0) {
    enet_socket_destroy(socket);
    return false;
  }
  socket_ = socket;
  port_ = bound.port;
  open_ = true;
  return true;
}

void DiscoverySocket::Close() {
  if (!open_) return;
  enet_socket_destroy(socket_);
  socket_ = -1;
  open_ = false;
  port_ = 0;
}

bool DiscoverySocket::SendTo(const DiscoveryEndpoint& to, std::span<const uint8_t> data) {
  if (!open_ || data.size() > NetworkLimits::maxDiscoveryBytes) return false;
  ENetAddress address{};
  // Takes a numeric address only; a host name is not looked up and makes the send fail.
  if (enet_address_set_host_ip(&address, to.address.c_str()) != 0) return false;
  address.port = to.port;
  ENetBuffer buffer;
  // ENetBuffer has no const form; sending only reads the bytes.
  buffer.data = const_cast<uint8_t*>(data.data());
  buffer.dataLength = data.size();
  return enet_socket_send(socket_, &address, &buffer, 1) == static_cast<int>(data.size());
}

std::optional<DiscoveryDatagram> DiscoverySocket::Receive() {
  if (!open_) return std::nullopt;
  std::vector<uint8_t> data(NetworkLimits::maxDiscoveryBytes);
  ENetAddress from{};
  ENetBuffer buffer;
  buffer.data = data.data();
  buffer.dataLength = data.size();
  const int received = enet_socket_receive(socket_, &from, &buffer, 1);
  // Nothing returned means nothing to read now, whereas a datagram with empty data means the
  // receive itself failed.
  if (received == 0) return std::nullopt;
  DiscoveryDatagram datagram;
  char text[64] = {};
  if (enet_address_get_host_ip(&from, text, sizeof text) == 0) datagram.sender.address = text;
  datagram.sender.port = from.port;
  // A negative count is a datagram too large for the buffer (or a socket fault): nothing to read.
  if (received > 0) {
    // The buffer was allocated at the largest size allowed, so it is cut to the bytes that
    // arrived.
    data.resize(static_cast<size_t>(received));
    datagram.data = std::move(data);
  }
  return datagram;
}
