/*
 * Ties a connection id to the transport that carries it, for sending and for the round-trip time.
 */
#pragma once
#include "engine/core/Ref.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/Transport.h"

// A connection carried by a transport.
class RemoteConnection : public NetworkConnection {
 public:
  RemoteConnection(int connectionId, std::string address, Transport& transport);
  float rtt() const override;
  void Flush() override;

 private:
  Ref<Transport> transport_;
};
