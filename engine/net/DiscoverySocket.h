#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Where a datagram came from or goes to.
struct DiscoveryEndpoint {
  std::string address;
  uint16_t port = 0;
};

struct DiscoveryDatagram {
  std::vector<uint8_t> data;
  DiscoveryEndpoint sender;
};

// A non-blocking UDP socket for LAN discovery (ENet's socket layer).
class DiscoverySocket {
 public:
  DiscoverySocket();
  ~DiscoverySocket();
  DiscoverySocket(const DiscoverySocket&) = delete;
  DiscoverySocket& operator=(const DiscoverySocket&) = delete;

  // Binds to `port` on every interface; 0 picks a free one.
  bool Open(uint16_t port, bool allowBroadcast);
  void Close();
  bool isOpen() const { return open_; }
  uint16_t port() const { return port_; }
  bool SendTo(const DiscoveryEndpoint& to, std::span<const uint8_t> data);
  // One datagram that has arrived, if any. One larger than NetworkLimits::maxDiscoveryBytes
  // is read and thrown away (its data comes back empty).
  std::optional<DiscoveryDatagram> Receive();

 private:
  // ENetSocket is an int on the platforms we build for.
  int socket_ = -1;
  bool open_ = false;
  uint16_t port_ = 0;
};
