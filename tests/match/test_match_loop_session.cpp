// The match loop on a host and two clients over ENet: the clocks, the end of the match with
// the result and the experience total, the host's stop, the out-of-area rule and the vote kick.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "content/MatchCanvas.h"
#include "engine/core/Application.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/ScoreBoard.h"
#include "match/ScoreUI.h"
#include "soldier/PlayerCallOuts.h"
#include "soldier/PlayerControl.h"
#include "tests/match/FeedLines.h"
#include "tests/match/GameSessionFixture.h"
#include "world/MapManager.h"

namespace {
// Length in seconds of one step of the session. Times measured below are no finer than this, which
// is why they are compared with a tolerance.
constexpr float TENTH = 0.1f;

// One host and two clients, each with its own statics: GameManager::Instance, PlayerControl::Local
// and the stored settings differ from peer to peer. Code that touches them therefore goes through
// Run of the peer that is meant.
struct MatchLoopSession : GameSession {
  // A device id makes each player's join request count, so the host keeps its connection.
  MatchLoopSession() {
    for (Peer* peer : {&host, &client1, &client2})
      peer->Run([peer] { Application::deviceUniqueIdentifier = "device-" + peer->name(); });
  }
  // Every peer gets the match's screen, as the shipped scene composes it, and a map.
  void StartDressed() {
    // Start comes first, since the canvas is built onto the GameManager instance each peer has by
    // then.
    Start();
    for (Peer* peer : {&host, &client1, &client2})
      peer->Run([] { BuildMatchCanvas(*GameManager::Instance, *Object::Create("MapManager")->AddComponent<MapManager>()); });
  }
  // The host sends its match data, so that the clients' clocks may run.
  void SyncMatch() {
    host.Run([] { GameManager::Instance->SendRpc(&GameManager::RpcSyncMatch, GameManager::Instance->GetMatchData()); });
    // The flag setupMatch turns true on a client once the match data has been applied, so this
    // waits for arrival and not merely for sending.
    ASSERT_TRUE(Until([&] {
      auto ready = [] { return GameManager::Instance->setupMatch; };
      return client1.Run(ready) && client2.Run(ready);
    }));
  }
  // Turns a time into whole steps; adding 0.5 rounds to the nearest, so that 0.6 / 0.1 counts as 6
  // even if the division lands just below. With the default condition, which is never met, it is a
  // plain wait and its result can be ignored. With a condition it ends as soon as that holds.
  bool Seconds(float seconds, const std::function<bool()>& done = [] { return false; }) {
    return Until(done, static_cast<int>(seconds / TENTH + 0.5f), TENTH);
  }
  static std::string Clock() { return GameManager::Instance->scoreUI->_timer->text; }
  static std::string Result() { return GameManager::Instance->resultText->text; }
  // The text sits inside a panel, and it is that parent which is switched on and off.
  static bool ResultShown() { return GameManager::Instance->resultText->transform().parent()->gameObject().activeSelf(); }
  static uint32_t LocalId() { return PlayerControl::Local->netId(); }
  // The owner's soldier stands where its body is.
  static void PlaceLocal(Vector3 position) {
    // Both the transform and the body are moved, so that the two agree on the position. Gravity is
    // off because the tests put the soldier in mid-air, as high as 900, and it has to stay there.
    PlayerControl& local = *PlayerControl::Local;
    local.transform().SetPosition(position);
    if (Rigidbody* body = local.myRigid.get()) {
      body->useGravity = false;
      body->SetPosition(position);
    }
  }
};

TEST(MatchLoopSession, TheClockWaitsThenRunsOutAndEveryPeerShowsItsResultBeforeTheHostStops) {
  MatchLoopSession session;
  session.host.Run([] {
    // Stored before the session starts, for the host to read as it sets up the match: one minute
    // of play, and 10000 experience to add to.
    SettingsStore::SetInt("TimeLimit", 1);
    GameSettings::MyXP.Write(10000);
  });
  session.StartDressed();
  session.SyncMatch();
  session.Seconds(0.6f);
  // The first 14 characters end before the last digit of the seconds, which depends on how many
  // steps have passed.
  EXPECT_EQ(session.host.Run([] { return MatchLoopSession::Clock().substr(0, 14); }), "waiting..\n00:0");
  ASSERT_TRUE(session.Seconds(6.f, [&] { return session.host.Run([] { return GameManager::Instance->waitTimer == 0.f; }); }));
  // The teams the players picked when they joined, as each peer sees its own.
  session.host.Run([] {
    PlayerControl::Local->team = "Blue";
    GameManager& match = *GameManager::Instance;
    // Five to three is far below the score limit, so it is the time that ends this match. The
    // scores are set on the host only; client 1 shows them later because the host's updates carry
    // them over.
    match.overallScore = 1500;
    match.blueScore = 5;
    match.redScore = 3;
  });
  session.client1.Run([] { PlayerControl::Local->team = "Red"; });
  session.client2.Run([] {
    PlayerControl::Local->team = "Lobby";
    // A marker: if it is still there at the end, nothing wrote a result on this client.
    GameManager::Instance->resultText->text = "unchanged";
  });
  session.Seconds(1.f);
  EXPECT_EQ(session.host.Run([] { return MatchLoopSession::Clock(); }).substr(0, 4), "00:5") << "the match clock runs";
  EXPECT_FALSE(session.host.Run([] { return GameManager::Instance->showResult; }));

  // The limit leaves room for the 60 s match and some slack; the wait stops at the step in which
  // the result appears.
  ASSERT_TRUE(session.Seconds(70.f, [&] { return session.host.Run([] { return GameManager::Instance->showResult; }); }));
  EXPECT_TRUE(session.host.Logged("[GameManager] 10000 + 1500 new xp added, total score: 11500"));
  EXPECT_EQ(session.host.Run([] { return GameSettings::MyXP.Read(); }), 11500);
  EXPECT_EQ(session.host.Run(MatchLoopSession::Result), "Victory\n\n5   -   3");
  EXPECT_TRUE(session.host.Run(MatchLoopSession::ResultShown));
  session.Seconds(TENTH);
  EXPECT_FALSE(session.host.Run([] { return GameManager::Instance->scoreUI->showScoreUI; })) << "the banner gives way";
  ASSERT_TRUE(session.Seconds(3.f, [&] {
    auto shown = [] { return GameManager::Instance->showResult; };
    return session.client1.Run(shown) && session.client2.Run(shown);
  })) << "each client ends on its own clock, which follows the host's";
  EXPECT_EQ(session.client1.Run(MatchLoopSession::Result), "Defeat\n\n5   -   3");
  EXPECT_EQ(session.client2.Run(MatchLoopSession::Result), "unchanged") << "a player in the lobby sees no outcome";
  // Experience belongs to each peer: the 1500 points and the stored 10000 were set on the host, so
  // this client adds 0 to 0.
  EXPECT_TRUE(session.client1.Logged("[GameManager] 0 + 0 new xp added, total score: 0"));

  // The pause menu stops the host's clock, and with it the stop.
  session.host.Run([] {
    Object* menu = Object::Create("PauseMenu");
    // The menu starts hidden, so the first toggle opens it and pauses, and the second one further
    // down closes it and resumes.
    menu->SetActive(false);
    GameManager::Instance->pauseMenuObject = menu;
    GameManager::Instance->TogglePauseMenu();
  });
  session.Seconds(2.f);
  EXPECT_EQ(session.host.Run([] { return GameManager::Instance->resultScore->text; }),
            "+1,500\n<size=14>11,500 Total XP</size>")
      << "the experience counts up in 2 s of real time";
  // By now 8 s have passed in the pause, more than the 6 s after which the host stops, and yet it
  // is still running.
  session.Seconds(6.f);
  EXPECT_TRUE(session.host.Run([] { return NetworkManager::singleton->isNetworkActive(); }));
  session.host.Run([] { GameManager::Instance->TogglePauseMenu(); });

  // The delay goes on only after the pause: the result gives way within 4.5 s, and the stop
  // follows about 2 s later.
  ASSERT_TRUE(session.Seconds(4.5f, [&] { return !session.host.Run(MatchLoopSession::ResultShown); }));
  EXPECT_TRUE(session.host.Run([] {
    const GameManager& match = *GameManager::Instance;
    return match.scoreUI->showScoreUI && match.scoreBoard->showScores;
  })) << "after 4 s the score board replaces the result";
  EXPECT_TRUE(session.host.Run([] { return NetworkManager::singleton->isNetworkActive(); }));
  ASSERT_TRUE(session.Seconds(3.f, [&] {
    return !session.host.Run([] { return NetworkManager::singleton->isNetworkActive(); });
  })) << "6 s after the end the host stops";
  EXPECT_TRUE(session.Seconds(3.f, [&] { return !session.client1.Run([] { return NetworkClient::active(); }); }));
}

TEST(MatchLoopSession, ASoldierOutOfTheAreaIsHitForBoundsAfterTenSecondsAndEveryTenPointFourAfter) {
  MatchLoopSession session;
  session.StartDressed();
  // Times by the host's clock at which the victim's deaths were first seen.
  std::vector<float> hits;
  const uint32_t victim = session.client1.Run(MatchLoopSession::LocalId);
  // Each hit kills on the host's copy with the death text for "bounds"; each copy that has
  // begun the death gives the soldier its health back, and the owner's puts it in play again,
  // so that the next hit can come.
  const auto hitOnHost = [&] {
    // Runs after each step. It reads the count of deaths on the host, the feed lines about an
    // escape, and the time, all in one visit so that they belong together.
    const auto [deaths, escapes, now] = session.host.Run([&] {
      int lines = 0;
      for (const std::string& line : FeedLines()) lines += line.find("tried to escape") != std::string::npos ? 1 : 0;
      return std::tuple{PlayersManager::GetPlayerById(victim)->deathCount, lines,
                        static_cast<float>(Time::timeAsDouble)};
    });
    // The number of recorded hits doubles as the number of deaths already seen, so one death is
    // recorded once although the check runs many times.
    if (deaths > static_cast<int>(hits.size())) {
      EXPECT_GE(escapes, 1);
      hits.push_back(now);
    }
    for (Peer* peer : {&session.host, &session.client1})
      peer->Run([&] {
        PlayerControl& soldier = *PlayersManager::GetPlayerById(victim);
        if (!soldier.dead) return;
        soldier.SetHealth(100);
        soldier.dead = false;
        // Only the owner's copy is put back in play; the host's copy stays not ready.
        soldier.ready = peer == &session.client1;
      });
    return hits.size() >= 2;
  };
  // The map points are placed on client 1 alone, the peer that owns the soldier, so the area it is
  // measured against is that client's own.
  session.client1.Run([] {
    // Bases at x = -100 and 100 and a flag between them: the area reaches x = 150.
    MapManager& map = *MapManager::Instance;
    for (const char* name : {"Red", "Blue"}) map.spawnPoints.emplace_back(&Object::Create(name)->transform());
    map.CreateNation(NationID::GER, {-100, 0, 0}, Vector3::zero, Vector3::one);
    map.CreateNation(NationID::UK, {100, 0, 0}, Vector3::zero, Vector3::one);
    map.CreateFlag("C", Vector3::zero, Vector3::zero);
    map.CalculatePlayBounds();
    PlayerControl::Local->ready = true;
    // 10 beyond the edge at x = 150.
    MatchLoopSession::PlaceLocal({160, 0, 0});
  });
  // Taken from the host's clock, as the hits are, so that subtracting the two makes sense.
  const float start = session.host.Run([] { return static_cast<float>(Time::timeAsDouble); });
  session.Seconds(5.f);
  // The 26 characters are the sentence and its line break; the number after them changes as time
  // runs.
  EXPECT_EQ(session.client1.Run([] { return GameManager::Instance->returnCombat->text.substr(0, 26); }),
            "RETURN TO THE COMBAT AREA\n");
  EXPECT_TRUE(session.client1.Run([] { return GameManager::Instance->returnCombat->gameObject().activeSelf(); }));
  EXPECT_FLOAT_EQ(session.client1.Run([] { return Shader::GetGlobalFloat("_GlobalCamGrayscale"); }), 0.75f)
      << "the view greys out";
  // Two hits are due after about 10.5 + 10.4 = 20.9 s, which 25 s covers.
  ASSERT_TRUE(session.Seconds(25.f, hitOnHost));
  EXPECT_NEAR(hits[0] - start, 10.5f, 0.6f) << "10 s after the slow tick that found it outside";
  EXPECT_NEAR(hits[1] - hits[0], 10.4f, 0.25f);

  // One unit inside the edge at x = 150, and far above the ground.
  session.client1.Run([] { MatchLoopSession::PlaceLocal({149, 900, -49}); });
  session.Seconds(1.f);
  EXPECT_EQ(session.client1.Run([] { return GameManager::Instance->returnCombatTimer; }), 10.f)
      << "back inside (only the horizontal position counts), the countdown starts afresh";
  EXPECT_FALSE(session.client1.Run([] { return GameManager::Instance->returnCombat->gameObject().activeSelf(); }));
}

TEST(MatchLoopSession, AVoteKickOfElevenYesAgainstTenNoKicksTheTargetThreeSecondsAfterTheErrorPanel) {
  MatchLoopSession session;
  session.StartDressed();
  const uint32_t initiator = session.client1.Run(MatchLoopSession::LocalId);
  const uint32_t target = session.client2.Run(MatchLoopSession::LocalId);
  // Read while the target is still connected, since the name is needed again after the vote.
  const std::string targetName = session.host.Run([&] { return PlayersManager::GetPlayerById(target)->_playerID; });
  // Voters of the host's own: each answers once.
  const auto vote = [&](int yes, int no) {
    session.host.Run([&] {
      GameManager& match = *GameManager::Instance;
      for (int i = 0; i < yes + no; ++i) {
        auto* voter = Object::Create("Voter")->AddComponent<PlayerControl>();
        EXPECT_TRUE(match.CountVoteAnswer(*voter, i < yes ? "voted yes" : "no"));
        EXPECT_FALSE(match.CountVoteAnswer(*voter, "yes")) << "a second answer does not count";
      }
    });
  };
  const auto open = [&] {
    session.host.Run([&] { GameManager::Instance->SendRpc(&GameManager::RpcVoteKick, target, initiator); });
    ASSERT_TRUE(session.Seconds(1.f, [&] {
      // The target's own panel is waited for, which shows that the call has reached that client.
      return session.client2.Run([] { return GameManager::Instance->voteKickPanel->activeSelf(); });
    }));
  };

  open();
  session.client1.Run([&] {
    GameManager& match = *GameManager::Instance;
    EXPECT_EQ(match.voteKickWho->text, "Kick " + targetName + "?");
    EXPECT_EQ(match.voteKickTitle->text.substr(0, 8), "Vote by ");
  });
  // Ten yes votes would be enough in number, but they do not outnumber the ten no votes. The 11 s
  // let this vote run out, so that the next one opens on a closed panel.
  vote(10, 10);
  session.Seconds(11.f);
  EXPECT_FALSE(session.host.Run([] { return GameManager::Instance->voteKickPanel->activeSelf(); }));
  EXPECT_FALSE(session.host.Logged("votekicked"));

  open();
  vote(11, 10);
  session.Seconds(1.f);
  // The count must be 11 and not 21: opening a vote starts from zero, without the answers of the
  // one before. The label is the first child of the button.
  EXPECT_EQ(session.host.Run([] { return GameManager::Instance->voteKickYes->transform().GetChild(0)->gameObject().GetComponent<Text>()->text; }),
            "\u2713<size=10>11</size>");
  ASSERT_TRUE(session.Seconds(10.f, [&] { return session.host.Logged("[GameManager] votekicked: " + targetName); }));
  EXPECT_TRUE(session.Seconds(1.f, [&] { return session.client2.Logged("recived warn: Reason: players vote."); }));
  EXPECT_EQ(session.client2.Run([] { return GameSettings::ErrorTitle.Read(); }), "You've been kicked!");
  // The target already has its warning and error title but keeps the connection for now; 2.5 s is
  // still short of the 3 s, and the 1.5 s that follow pass it.
  session.Seconds(2.5f);
  EXPECT_TRUE(session.client2.Run([] { return NetworkClient::active(); })) << "the kick waits 3 s";
  EXPECT_TRUE(session.Seconds(1.5f, [&] { return !session.client2.Run([] { return NetworkClient::active(); }); }));
  // The kick ends the target's connection only.
  EXPECT_TRUE(session.client1.Run([] { return NetworkClient::active(); }));
}
}  // namespace
