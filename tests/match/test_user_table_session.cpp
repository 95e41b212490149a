// The host's user table with real peers: entries are added a frame later, duplicates are
// refused, and the sweep throws kicked players out through the error panel.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/SettingsStore.h"
#include "engine/net/NetworkClient.h"
#include "frontend/ServerLocalUsers.h"
#include "soldier/PlayerControl.h"
#include "tests/match/GameSessionFixture.h"

namespace {
// The table gets one entry for client1's device and one for the host's own. The first must end in
// a disconnect and the second must have no effect, although it says banned.
TEST(UserTableSession, AKickedPlayerIsThrownOutButTheHostsOwnPlayerNeverIs) {
  GameSession session;
  session.Start();
  const std::string kickedKey = session.client1.Run([] {
    PlayerControl::Local->deviceID = "device-1";
    return PlayerControl::Local->gameObject().name;
  });
  session.host.Run([&] {
    // The host's copy gets the same id that client1 set on its own, because the host compares its
    // copies with the table.
    PlayersManager::GetPlayer(kickedKey)->deviceID = "device-1";
    PlayerControl::Local->deviceID = "host-device";
    const auto now = std::chrono::system_clock::now();
    // The address is not the one client1 connects from, so only the device id can link this entry
    // to the player.
    ServerLocalUsers::CreateAddUser("Villain", "10.9.9.9", "device-1", UserState::kicked, "spamming", now);
    ServerLocalUsers::CreateAddUser("Host", "", "host-device", UserState::banned, "self", now);
    EXPECT_TRUE(ServerLocalUsers::Instance->serverUsers.empty()) << "entries arrive a frame later";
  });
  // Lets the queued entries reach serverUsers, so that the next call meets Villain already in the
  // table.
  session.host.Step(2);
  session.host.Run([] {
    // Name and address differ from Villain's and only the device id repeats, yet the entry is
    // refused and the table stays at two.
    ServerLocalUsers::CreateAddUser("Again", "10.9.9.8", "device-1", UserState::kicked, "again",
                                    std::chrono::system_clock::now());
  });
  session.host.Step(2);
  EXPECT_EQ(session.host.Run([] { return ServerLocalUsers::Instance->serverUsers.size(); }), 2u);
  EXPECT_TRUE(session.host.Logged("[ServerUser] Villain already exists as kicked"));

  ASSERT_TRUE(session.Until([&] { return !session.client1.Run([] { return NetworkClient::isConnected(); }); }))
      << "the kicked client is disconnected";
  EXPECT_TRUE(session.host.Logged("[ServerUser] " + kickedKey + " was in kicked list for: spamming"));
  EXPECT_TRUE(session.client1.Logged("recived warn: Reason: spamming"));
  // The client keeps the title and the reason in its settings, where they outlast the lost
  // connection.
  EXPECT_EQ(session.client1.Run([] { return SettingsStore::GetString("ErrorTitle"); }), "You've been kicked!");
  EXPECT_EQ(session.client1.Run([] { return SettingsStore::GetString("ErrorReason"); }), "Reason: spamming");
  EXPECT_TRUE(session.host.Run([] { return NetworkClient::isConnected(); }));
  EXPECT_FALSE(session.host.Logged("list for: self")) << "the host's own player is skipped";
  EXPECT_TRUE(session.client2.Run([] { return NetworkClient::isConnected(); }));
}
}  // namespace
