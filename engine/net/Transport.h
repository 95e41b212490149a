#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

struct TransportEvent {
  enum class Type { Connected, Data, Disconnected, Error };
  Type type = Type::Data;
  int connectionId = 0;
  std::vector<uint8_t> data;
  std::string error;
};

// Moves packets between peers over one reliable, ordered channel. It sits on the session
// manager's object. One transport can listen for clients and connect to a host at once;
// every connection of either kind has its own id, never 0. A disconnect asked for on this
// side brings no event here; one from the other side (or a lost link) brings Disconnected,
// and a connection that never came up brings Disconnected without Connected.
class Transport : public Component {
 public:
  // Where the server listens and where a client connects. Listening on 0 picks a free
  // port, which this field then holds.
  uint16_t port = 7777;

  virtual bool Listen(int maxConnections) = 0;
  virtual bool listening() const = 0;
  // Closes every connection accepted by listening.
  virtual void StopListening() = 0;
  // The new connection's id, or 0 when the address cannot be used at all.
  virtual int Connect(std::string_view address) = 0;
  // False when the packet was not taken (no such connection, or over the size cap).
  virtual bool Send(int connectionId, std::span<const uint8_t> packet) = 0;
  virtual void Disconnect(int connectionId) = 0;
  virtual void Poll(std::vector<TransportEvent>& events) = 0;
  // Pushes what was sent out now rather than at the next poll.
  virtual void Flush() = 0;
  virtual void Shutdown() = 0;
  // Smoothed round-trip time in seconds.
  virtual float RoundTripTime(int connectionId) const = 0;
  // The other side's address without its port.
  virtual std::string Address(int connectionId) const = 0;

  void OnDestroy() override { Shutdown(); }
};
