// The match controller on a host and a client over ENet: the client copies the host's
// settings from the match data text and follows its clocks and scores.
#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "tests/match/GameSessionFixture.h"
#include "world/MapManager.h"

namespace {
// Setup travels once as text and the scores come later as separate updates, so the test runs two
// rounds; the second one also proves that a set-up client ignores another match data text.
TEST(GameManagerSession, AClientTakesTheMatchDataOnceAndFollowsTheScoreUpdates) {
  GameSession session;
  // The settings go in before Start because the host takes them over while it sets up its match;
  // 20 minutes then give 20 * 60 = 1200 s on the clock.
  session.host.Run([] {
    SettingsStore::SetInt("TimeLimit", 20);
    SettingsStore::SetInt("MaxScore", 500);
    SettingsStore::SetInt("MatchType", 1);
    SettingsStore::SetInt("FriendlyFire", 1);
  });
  session.Start();
  EXPECT_TRUE(session.host.Run([] {
    GameManager* match = GameManager::Instance;
    return match && match->setupMatch && match->MAX_TIME == 20 && match->currentTime == 1200.f &&
           match->matchType == MatchType::conquest && match->waitTimer > 0.f && match->waitTimer <= 4.f;
  })) << "a phone host waits 4 s, with the match clock standing, and takes the stored settings";
  EXPECT_FALSE(session.client1.Run([] { return GameManager::Instance->setupMatch; }));

  session.host.Run([] {
    GameManager* match = GameManager::Instance;
    // The map is created on the host alone, so the text has flag fills to carry while the client
    // has nothing to apply them to.
    MapManager* map = Object::Create("MapManager")->AddComponent<MapManager>();
    map->CreateFlag("Flag_A", {0, 0, 100}, Vector3::zero);
    map->CreateFlag("Flag_B", {0, 0, -100}, Vector3::zero);
    map->flags[0].flagFill = 1.f;
    map->flags[1].flagFill = -0.5f;
    // Cutting at the first newline leaves the flag part: one name:fill entry per flag, written
    // with one decimal and closed by '*'.
    EXPECT_EQ(match->GetMatchData().substr(match->GetMatchData().find('\n')), "\nFlag_A:1.0*Flag_B:-0.5*");
    match->SendRpc(&GameManager::RpcSyncMatch, match->GetMatchData());
  });
  ASSERT_TRUE(session.Until([&] { return session.client1.Run([] { return GameManager::Instance->setupMatch; }); }));
  session.client1.Run([] {
    GameManager* match = GameManager::Instance;
    EXPECT_EQ(match->matchType, MatchType::conquest);
    EXPECT_EQ(match->MAX_TIME, 20);
    EXPECT_EQ(match->MAX_SCORE, 500);
    EXPECT_TRUE(match->friendlyFire);
    EXPECT_EQ(match->currentTime, 15.f * 60.f) << "the clock waits for the first score update";
    EXPECT_EQ(MapManager::Instance, nullptr) << "the client's scene has no map to take fills";
  });
  EXPECT_EQ(session.client1.CountLogged("[GameManager] updated match data >> type: conquest time: 20MINS  score: 500 veh: 4 dmgFac: 1"), 1);

  // A second match data text, sent for another joiner, changes nothing on a set-up client.
  session.host.Run([] {
    GameManager* match = GameManager::Instance;
    match->MAX_SCORE = 900;
    match->SendRpc(&GameManager::RpcSyncMatch, match->GetMatchData());
    match->blueScore = 7;
    match->redScore = 3;
    match->currentTime = 899.5f;
    match->waitTimer = 0.f;
    match->UpdateScores();
  });
  // Red is the score to wait for, since it arrives as the 3 set above, while UpdateScores itself
  // raises Blue from 7 to 8.
  ASSERT_TRUE(session.Until([&] { return session.client1.Run([] { return GameManager::Instance->redScore == 3; }); }));
  session.client1.Run([] {
    GameManager* match = GameManager::Instance;
    EXPECT_EQ(match->MAX_SCORE, 500);
    EXPECT_EQ(match->blueScore, 8) << "conquest: Blue holds more flags and gains a point";
    // The host's 899.5 lies outside the tolerance of 0.1 around 900, so a client holding that
    // exact value would fail here.
    EXPECT_NEAR(match->currentTime, 900.f, 0.1f) << "taken from the text, then run on by the client's own clock";
    EXPECT_EQ(match->waitTimer, 0.f);
  });
  EXPECT_EQ(session.host.Run([] { return GameManager::Instance->blueScore; }), 8);
  EXPECT_EQ(session.host.Run([] { return GameManager::Instance->GetMapName(); }),
            "SESSIONMATCH - CONQUEST - FRIENDLY FIRE");
}

TEST(GameManagerSession, ThePauseMenuFreezesTheHostsClocksOnly) {
  GameSession session;
  session.Start();
  // Both peers open the menu in the same way and both report a paused game; the difference lies in
  // the time scale, which drops to 0 on the host and stays 1 on the client.
  for (Peer* peer : {&session.host, &session.client1})
    peer->Run([] {
      Object* menu = Object::Create("PauseMenu");
      // The menu starts hidden so that the first toggle opens it and the host's second toggle
      // closes it again.
      menu->SetActive(false);
      GameManager::Instance->pauseMenuObject = menu;
      GameManager::Instance->TogglePauseMenu();
      EXPECT_TRUE(GameManager::Instance->IsGamePaused());
    });
  EXPECT_EQ(session.host.Run([] { return Time::timeScale; }), 0.f);
  EXPECT_EQ(session.client1.Run([] { return Time::timeScale; }), 1.f);
  session.host.Run([] { GameManager::Instance->TogglePauseMenu(); });
  EXPECT_EQ(session.host.Run([] { return Time::timeScale; }), 1.f);
}
}  // namespace
