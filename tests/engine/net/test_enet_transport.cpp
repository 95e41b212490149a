// The ENet transport alone, on 127.0.0.1 with a port picked by the system.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkLimits.h"
#include "tests/support/Peer.h"

namespace {
// A peer with a transport of its own and the events it has received so far. The transport is
// created inside Run and used only through Run, so its calls stay in the peer's context.
struct Side {
  explicit Side(const char* name) : peer(name) {
    transport = peer.Run([] { return Object::Create("Transport")->AddComponent<EnetTransport>(); });
  }
  // Polls on the peer's thread and keeps what came.
  void Poll() {
    peer.Run([&] {
      // Each poll fills a fresh vector that is appended to `events`, so Find can still see
      // something that came many frames earlier.
      std::vector<TransportEvent> polled;
      transport->Poll(polled);
      transport->Flush();
      for (auto& event : polled) events.push_back(std::move(event));
    });
  }
  // Gives the first event of the type, or null. The pointer leads into `events`, so a later Poll
  // that grows the vector can leave it dangling.
  const TransportEvent* Find(TransportEvent::Type type) const {
    for (const auto& event : events)
      if (event.type == type) return &event;
    return nullptr;
  }
  Peer peer;
  EnetTransport* transport = nullptr;
  std::vector<TransportEvent> events;
};

// Both sides are polled in each step before `done` is asked, because an ENet handshake or a large
// transfer advances only while both ends are serviced.
bool PollUntil(Side& a, Side& b, const std::function<bool()>& done) {
  return StepUntil({&a.peer, &b.peer}, [&] {
    a.Poll();
    b.Poll();
    return done();
  });
}

TEST(EnetTransport, CarriesWholePacketsBothWaysOnAPortItPicked) {
  Side server("server");
  Side client("client");
  const uint16_t port = server.peer.Run([&] {
    server.transport->port = 0;
    EXPECT_TRUE(server.transport->Listen(4));
    return server.transport->port;
  });
  ASSERT_NE(port, 0) << "listening on 0 leaves the chosen port in the field";
  // Connect returns an id at once, with 0 for failure. The connection is usable only after the
  // Connected event, which carries the same id.
  const int toServer = client.peer.Run([&] {
    client.transport->port = port;
    return client.transport->Connect("127.0.0.1");
  });
  ASSERT_NE(toServer, 0);
  ASSERT_TRUE(PollUntil(server, client, [&] {
    return server.Find(TransportEvent::Type::Connected) && client.Find(TransportEvent::Type::Connected);
  }));
  // Each side numbers its connections itself: toClient is valid only on the server's transport and
  // toServer only on the client's.
  const int toClient = server.Find(TransportEvent::Type::Connected)->connectionId;
  EXPECT_EQ(client.Find(TransportEvent::Type::Connected)->connectionId, toServer);
  EXPECT_EQ(server.peer.Run([&] { return server.transport->Address(toClient); }), "127.0.0.1");

  // 100000 bytes exceed what one UDP datagram can hold, so the packet has to be split and put
  // together again. The contents vary by index: 37 gives 259, stored as 3.
  std::vector<uint8_t> large(100000);
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i * 7);
  client.peer.Run([&] {
    EXPECT_TRUE(client.transport->Send(toServer, large));
    // One byte over the limit is refused with false, so `large` remains the only packet on its way
    // to the server.
    EXPECT_FALSE(client.transport->Send(toServer, std::vector<uint8_t>(NetworkLimits::maxPacketBytes + 1)));
  });
  server.peer.Run([&] { EXPECT_TRUE(server.transport->Send(toClient, std::vector<uint8_t>{1, 2, 3})); });
  ASSERT_TRUE(PollUntil(server, client, [&] {
    return server.Find(TransportEvent::Type::Data) && client.Find(TransportEvent::Type::Data);
  }));
  EXPECT_EQ(server.Find(TransportEvent::Type::Data)->data, large);
  EXPECT_EQ(client.Find(TransportEvent::Type::Data)->data, (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_GT(server.peer.Run([&] { return server.transport->RoundTripTime(toClient); }), 0.f);

  // The asking side gets no event and its id stops working at once, as the failed Send below
  // shows. Only the other end learns of it through Disconnected.
  server.peer.Run([&] { server.transport->Disconnect(toClient); });
  ASSERT_TRUE(PollUntil(server, client, [&] { return client.Find(TransportEvent::Type::Disconnected) != nullptr; }));
  EXPECT_EQ(server.Find(TransportEvent::Type::Disconnected), nullptr) << "no event on the side that asked";
  EXPECT_FALSE(server.peer.Run([&] { return server.transport->Send(toClient, std::vector<uint8_t>{4}); }));
}

TEST(EnetTransport, RefusesToListenOnAPortThatIsTaken) {
  Side first("first");
  Side second("second");
  const uint16_t port = first.peer.Run([&] {
    first.transport->port = 0;
    // `first` stays in scope and keeps the port bound while `second` tries to take it.
    first.transport->Listen(2);
    return first.transport->port;
  });
  second.peer.Run([&] {
    second.transport->port = port;
    EXPECT_FALSE(second.transport->Listen(2));
    EXPECT_FALSE(second.transport->listening());
  });
  EXPECT_TRUE(second.peer.Logged("[EnetTransport] could not listen on port " + std::to_string(port)));
}
}  // namespace
