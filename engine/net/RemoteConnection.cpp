/*
 * Sends a connection's queued packets through its transport and asks it for the round-trip time.
 */
#include "engine/net/RemoteConnection.h"

#include "engine/core/Log.h"

RemoteConnection::RemoteConnection(int id, std::string addressText, Transport& transport)
    : NetworkConnection(id, std::move(addressText)), transport_(&transport) {}

float RemoteConnection::rtt() const { return transport_ ? transport_->RoundTripTime(connectionId) : 0.f; }

void RemoteConnection::Flush() {
  Transport* transport = transport_.get();
  // TakePackets empties the queue whatever happens, so a packet that fails is logged, not retried.
  for (const auto& packet : TakePackets())
    if (!transport || !transport->Send(connectionId, packet))
      Log::Warning("[NetworkConnection] a packet to connection " + std::to_string(connectionId) + " could not be sent");
}
