#pragma once
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/net/DiscoverySocket.h"
#include "engine/net/EnetTransport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Peer.h"

// Game ports on 127.0.0.1 for the server list's round-trip probes.

// One that answers: a listening transport on a peer of its own, polled by the test, which
// keeps what the transport reported.
struct AnsweringGamePort {
  Peer peer{"server"};
  EnetTransport* transport = peer.Run([] {
    auto* listening = Object::Create("Transport")->AddComponent<EnetTransport>();
    listening->port = 0;
    EXPECT_TRUE(listening->Listen(4));
    return listening;
  });
  uint16_t port = peer.Run([this] { return transport->port; });
  std::vector<TransportEvent> events;

  void Poll() {
    peer.Run([this] {
      transport->Poll(events);
      transport->Flush();
    });
  }
};

// One that reads what comes and never answers.
struct SilentGamePort {
  DiscoverySocket socket;
  int datagrams = 0;
  SilentGamePort() { EXPECT_TRUE(socket.Open(static_cast<uint16_t>(FreeUdpPort()), false)); }
  uint16_t port() const { return socket.port(); }
  void Read() {
    while (socket.Receive()) ++datagrams;
  }
};
