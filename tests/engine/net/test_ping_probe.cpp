// The round-trip probe against a real ENet listener on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/net/PingProbe.h"
#include "tests/support/GamePorts.h"

namespace {
TEST(PingProbe, AListeningHostAnswersTheHandshakeAndNeverSeesAConnection) {
  AnsweringGamePort host;
  Peer client("client");
  auto probe = client.Run([&] { return std::make_shared<PingProbe>("127.0.0.1", host.port); });
  int frames = 0;
  for (; frames < 120 && !client.Run([&] { return probe->isDone(); }); ++frames) {
    client.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(client.Run([&] { return probe->isDone(); }));
  const int ms = client.Run([&] { return probe->time(); });
  EXPECT_GE(ms, 0);
  EXPECT_LE(ms, frames * 17) << "the time counts the peer's frames, as the probe's time-out does";
  client.Run([&] { probe.reset(); });
  // The host goes on serving for a while: the handshake was dropped before it was whole.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(host.Events().empty()) << "the probe never became a connection";
}

TEST(PingProbe, NoHostAtThePortOrAnAddressThatIsNoIpAddressGivesNoTime) {
  Peer client("client");
  SilentGamePort port;
  auto silent = client.Run([&] { return std::make_shared<PingProbe>("127.0.0.1", port.port()); });
  // Past the transport's first resend of a handshake (half a second): a probe is one datagram.
  for (int i = 0; i < 35; ++i) {
    client.Step();
    EXPECT_FALSE(client.Run([&] { return silent->isDone(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(port.Read(), 1);
  EXPECT_EQ(client.Run([&] { return silent->time(); }), -1);
  for (const char* address : {"localhost", "", "300.1.2.3"}) {
    PingProbe unusable(address, 7777);
    EXPECT_TRUE(unusable.isDone()) << address;
    EXPECT_EQ(unusable.time(), -1) << address;
  }
  client.Run([&] { silent.reset(); });
}
}  // namespace
