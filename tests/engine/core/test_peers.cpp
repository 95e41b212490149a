/*
 * Checks that several peers in one process keep separate singletons, clocks and logs. Each test
 * hands code to a peer through Run, brings results back the same way, and moves frames on with
 * Step or StepAll.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "tests/support/Peer.h"

namespace {
// A singleton the way the game writes them.
struct MatchSingleton : Component {
  // Being thread_local, the pointer has one value per thread, so the test's own thread still reads
  // null.
  static inline thread_local MatchSingleton* Instance = nullptr;
  std::string owner;
  void Awake() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
};

TEST(Peers, TwoPeersWithTheSameSingletonClassSeeOnlyTheirOwn) {
  Peer host("host");
  Peer client("client");
  host.Run([] { Object::Create("controller")->AddComponent<MatchSingleton>()->owner = "host"; });
  client.Run([] { Object::Create("controller")->AddComponent<MatchSingleton>()->owner = "client"; });
  StepAll({&host, &client}, 3);
  EXPECT_EQ(host.Run([] { return MatchSingleton::Instance->owner; }), "host");
  EXPECT_EQ(client.Run([] { return MatchSingleton::Instance->owner; }), "client");
  EXPECT_EQ(MatchSingleton::Instance, nullptr) << "the test's own thread has none";

  // Ten frames of 0.1 s add 1.0 to the 0.05 left by StepAll; the client's clock must stay at 0.05.
  host.Step(10, 0.1f);
  EXPECT_NEAR(host.Run([] { return Time::time; }), 1.05f, 1e-4f);
  EXPECT_NEAR(client.Run([] { return Time::time; }), 0.05f, 1e-4f);
}

TEST(Peers, EachPeerKeepsItsOwnLogLines) {
  Peer a("a");
  Peer b("b");
  a.Run([] { Log::Info("[Test] from a"); });
  b.Run([] { Log::Warning("[Test] from b"); });
  EXPECT_TRUE(a.Logged("from a"));
  EXPECT_FALSE(a.Logged("from b"));
  EXPECT_EQ(b.CountLogged("[Test]"), 1);
}
}  // namespace
