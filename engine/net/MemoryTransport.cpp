/*
 * Forwards transport calls to the shared network, passing the endpoint that stands for this side.
 * Listen or Connect creates that endpoint on first use; until then, and again after Shutdown,
 * sending fails and polling adds nothing.
 */
#include "engine/net/MemoryTransport.h"

#include "engine/core/Log.h"

bool MemoryTransport::EnsureEndpoint() {
  if (!network) {
    Log::Error("[MemoryTransport] no memory network set");
    return false;
  }
  // The endpoint takes its address once, so a later change to the field reaches the network only
  // after Shutdown and a new start.
  if (!endpoint_) endpoint_ = network->CreateEndpoint(address);
  return true;
}

bool MemoryTransport::Listen(int maxConnections) {
  if (!EnsureEndpoint()) return false;
  if (endpoint_->listening) return true;
  // The port goes in by reference, so that a free one picked for port 0 can come back in the
  // field.
  if (!network->Listen(endpoint_, port, maxConnections)) {
    Log::Error("[MemoryTransport] " + address + ":" + std::to_string(port) + " is already taken");
    return false;
  }
  return true;
}

bool MemoryTransport::listening() const { return endpoint_ && endpoint_->listening; }

void MemoryTransport::StopListening() {
  if (network && endpoint_) network->StopListening(endpoint_);
}

int MemoryTransport::Connect(std::string_view hostAddress) {
  // An id of 0 means no connection, which NetworkClient::Connect tests for.
  if (!EnsureEndpoint() || hostAddress.empty()) return 0;
  return network->Connect(endpoint_, std::string(hostAddress), port);
}

bool MemoryTransport::Send(int connectionId, std::span<const uint8_t> packet) {
  return network && endpoint_ && network->Send(*endpoint_, connectionId, packet);
}

void MemoryTransport::Disconnect(int connectionId) {
  if (network && endpoint_) network->Disconnect(*endpoint_, connectionId);
}

void MemoryTransport::Poll(std::vector<TransportEvent>& events) {
  if (network && endpoint_) network->Take(*endpoint_, events);
}

void MemoryTransport::Shutdown() {
  if (network && endpoint_) network->Close(endpoint_);
  endpoint_.reset();
}

float MemoryTransport::RoundTripTime(int connectionId) const { return roundTripTime; }

std::string MemoryTransport::Address(int connectionId) const {
  return network && endpoint_ ? network->Address(*endpoint_, connectionId) : std::string();
}
