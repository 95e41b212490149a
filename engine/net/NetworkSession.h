#pragma once
#include "engine/core/Engine.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"

// The network session of one peer: its server and client, driven by the frame. Input
// polls the transports and handles what arrived; the network flush hands the host's own
// client's messages to its server, sends everything batched this frame and delivers what
// the server sent its own client, in that order.
class NetworkSession : public EngineSystem {
 public:
  static NetworkSession& Current() { return Engine::Current().System<NetworkSession>(); }

  NetworkServer server;
  NetworkClient client;
  // Flushes per second of real time; 0 or less flushes every frame.
  int sendRate = 0;

  void OnInput() override;
  void OnNetworkFlush() override;
  void OnShutdown() override;

 private:
  bool FlushDue();
  void Poll(Transport& transport, Transport* serverTransport, Transport* clientTransport);

  std::vector<TransportEvent> events_;
  float sinceFlush_ = 0.f;
};
