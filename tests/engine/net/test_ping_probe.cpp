// The round-trip probe against a real ENet listener on 127.0.0.1.
#include <gtest/gtest.h>

#include <memory>

#include "engine/net/PingProbe.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GamePorts.h"

namespace {
TEST(PingProbe, AListeningHostAnswersTheHandshakeAndNeverSeesAConnection) {
  AnsweringGamePort host;
  Peer client("client");
  auto probe = client.Run([&] { return std::make_shared<PingProbe>("127.0.0.1", host.port); });
  ASSERT_TRUE(StepUntil({&host.peer, &client}, [&] {
    host.Poll();
    return client.Run([&] { return probe->isDone(); });
  }));
  EXPECT_GE(client.Run([&] { return probe->time(); }), 0);
  client.Run([&] { probe.reset(); });
  // The host goes on serving for a while: the handshake was dropped before it was whole.
  for (int i = 0; i < 30; ++i) {
    host.Poll();
    StepAll({&host.peer}, 1);
  }
  EXPECT_TRUE(host.events.empty()) << "the probe never became a connection";
}

TEST(PingProbe, NoHostAtThePortOrAnAddressThatIsNoIpAddressGivesNoTime) {
  Peer client("client");
  const int freePort = FreeUdpPort();
  ASSERT_GT(freePort, 0);
  auto silent = client.Run([&] { return std::make_shared<PingProbe>("127.0.0.1", static_cast<uint16_t>(freePort)); });
  client.Step(30);
  EXPECT_FALSE(client.Run([&] { return silent->isDone(); }));
  EXPECT_EQ(client.Run([&] { return silent->time(); }), -1);
  for (const char* address : {"localhost", "", "300.1.2.3"}) {
    PingProbe unusable(address, 7777);
    EXPECT_TRUE(unusable.isDone()) << address;
    EXPECT_EQ(unusable.time(), -1) << address;
  }
  client.Run([&] { silent.reset(); });
}
}  // namespace
