#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/net/DiscoverySocket.h"
#include "engine/net/EnetTransport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Peer.h"

// Game ports on 127.0.0.1 for the server list's round-trip probes.

// One that answers: a listening transport on a peer of its own, served every millisecond
// from a thread of its own whatever the test is doing, as a real server would be.
struct AnsweringGamePort {
  Peer peer{"server"};
  EnetTransport* transport = peer.Run([] {
    auto* listening = Object::Create("Transport")->AddComponent<EnetTransport>();
    listening->port = 0;
    EXPECT_TRUE(listening->Listen(4));
    return listening;
  });
  uint16_t port = peer.Run([this] { return transport->port; });

  ~AnsweringGamePort() {
    stop_ = true;
    server_.join();
  }
  // What the transport reported so far.
  std::vector<TransportEvent> Events() {
    return peer.Run([this] { return events_; });
  }

 private:
  std::vector<TransportEvent> events_;
  std::atomic<bool> stop_ = false;
  std::thread server_{[this] {
    while (!stop_) {
      peer.Run([this] {
        transport->Poll(events_);
        transport->Flush();
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }};
};

// One that reads what comes and never answers.
struct SilentGamePort {
  DiscoverySocket socket;
  int datagrams = 0;
  SilentGamePort() { EXPECT_TRUE(socket.Open(static_cast<uint16_t>(FreeUdpPort()), false)); }
  uint16_t port() const { return socket.port(); }
  // Counts what has arrived since the last read.
  int Read() {
    while (socket.Receive()) ++datagrams;
    return datagrams;
  }
};
