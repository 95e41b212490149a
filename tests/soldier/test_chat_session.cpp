// The chat between real peers on the shipped match scene with Durareze: lines typed into a
// player's chat field reach every copy's chat feed; the host answers commands by the
// sender's standing, shows replies to the sender alone and relays two lines a second per
// player; the admin code makes an admin who can kick, and too many wrong codes kick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/ui/InputField.h"
#include "frontend/GameSettings.h"
#include "frontend/ServerLocalUsers.h"
#include "soldier/PlayerHUD.h"
#include "tests/match/FeedLines.h"
#include "tests/soldier/MatchSceneSession.h"

namespace {
using Lines = std::vector<std::string>;
constexpr int ADMIN_CODE = 4321;

std::string NameOf(Peer& peer) {
  return peer.Run([] { return PlayerControl::Local->_playerID; });
}

uint32_t IdOf(Peer& peer) {
  return peer.Run([] { return PlayerControl::Local->netId(); });
}

// Typed into the chat field, as the field hands it over when editing ends.
void Type(Peer& peer, const std::string& text) {
  peer.Run([&] { PlayerControl::Local->GetPlayerHud()->chatInput->onEndEdit.Invoke(text); });
}

void ClearFeed(Peer& peer) {
  peer.Run([] {
    for (Transform* line : GameManager::Instance->killFeedParent->children()) Object::Destroy(&line->gameObject());
  });
}

struct ChatSession : MatchSceneSession {
  ChatSession() {
    host.Run([] { GameSettings::AdminCode.Write(ADMIN_CODE); });
  }
  // Some frames for the line to go to the host and back, and for its rate window to pass.
  void Settle(int frames = 40) {
    int frame = 0;
    Until([&] { return ++frame > frames; }, frames + 1);
  }
  // What each of the peers shows after the line is typed on `sender`, each feed cleared before.
  std::vector<Lines> Said(Peer& sender, const std::string& text, std::initializer_list<Peer*> peers) {
    for (Peer* peer : peers) ClearFeed(*peer);
    Settle(2);
    Type(sender, text);
    Settle();
    std::vector<Lines> seen;
    for (Peer* peer : peers) seen.push_back(peer->Run([] { return FeedLines(); }));
    return seen;
  }
};

TEST(ChatSession, LinesReachEveryCopyAndCommandsAnswerBySenderStanding) {
  ChatSession session;
  session.JoinAll({&session.client1, &session.client2});
  const std::string hostName = NameOf(session.host);
  const std::string plain = NameOf(session.client2);
  // client1 is an admin, by the user table as the admin code would make it.
  const uint32_t adminId = IdOf(session.client1);
  const uint32_t plainId = IdOf(session.client2);
  const uint32_t hostId = IdOf(session.host);
  session.host.Run([&] {
    const PlayerControl* admin = PlayersManager::GetPlayerById(adminId);
    ServerLocalUsers::CreateAddUser(admin->_playerID, admin->ConnectionAddress(), admin->deviceID, UserState::admin,
                                    "admin", std::chrono::system_clock::now());
  });
  const std::string admin = NameOf(session.client1);
  // This match keeps the free camera for itself.
  session.host.Run([] { GameManager::Instance->allowFlyCam = false; });
  session.Settle(60);

  Peer& h = session.host;
  Peer& a = session.client1;
  Peer& p = session.client2;
  const auto notice = [](const std::string& text) { return Lines{text}; };
  const Lines none;
  const struct {
    Peer* sender;
    std::string line;
    // On the sender's own copy, and on another copy.
    Lines own;
    Lines other;
  } cases[] = {
      {&p, "hello", {plain + ": hello"}, {plain + ": hello"}},
      {&p, "<color=red>[SERVER]</color> restart", {}, {}},
      {&h, "/timescale 0.5", {hostName + " changed timescale to 0.5x"}, {hostName + " changed timescale to 0.5x"}},
      {&h, "/timescale 1", {hostName + " changed timescale to 1.0x"}, {hostName + " changed timescale to 1.0x"}},
      {&a, "/timescale 9", notice("Wrong command."), none},
      {&p, "/timescale 0.5", notice("Wrong command."), none},
      {&a, "/kick 9999 gone", notice("Player not found."), none},
      {&p, "/kick 9999 gone", notice("Wrong command."), none},
      {&a, "/kick " + std::to_string(hostId) + " x", {admin + " tried to kick the host or admin."},
       {admin + " tried to kick the host or admin."}},
      {&p, "/inspect " + std::to_string(adminId), notice("Wrong command."), none},
      {&p, "/flycam", notice("Wrong command."), none},
      {&a, "/nonsense", notice("Wrong command."), none},
      {&p, "/debug", notice("Wrong command."), none},
      {&h, "/debug", notice("You have enabled debug."), none},
      {&h, "/debug", notice("You have disabled debug."), none},
      {&p, "/hud", notice("You have disabled HUD."), none},
      {&p, "/hud", notice("You have enabled HUD."), none},
      {&p, "(raw)fake notice", {plain + ": (raw)fake notice"}, {plain + ": (raw)fake notice"}},
      {&p, "/kill", {plain + " committed suicide."}, {plain + " committed suicide."}},
  };
  for (const auto& c : cases) {
    Peer* other = c.sender == &a ? &p : &a;
    const std::vector<Lines> seen = session.Said(*c.sender, c.line, {c.sender, other, &h});
    if (c.line.starts_with("<color")) {
      // Another player's tags are shown as written, on every copy.
      for (const Lines& lines : seen) {
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("color=red>[SERVER]"), std::string::npos) << lines[0];
      }
      continue;
    }
    EXPECT_EQ(seen[0], c.own) << c.sender->name() << " " << c.line;
    EXPECT_EQ(seen[1], c.other) << c.sender->name() << " " << c.line << " on " << other->name();
  }
  EXPECT_FLOAT_EQ(session.host.Run([] { return Time::timeScale; }), 1.f);
  EXPECT_EQ(session.client1.Run([&] { return PlayersManager::GetPlayerById(plainId)->deathCount; }), 1)
      << "every copy counts the suicide";

  // Three lines at once: the host relays two and tells the sender alone.
  for (Peer* peer : {&h, &a, &p}) ClearFeed(*peer);
  session.Settle(70);
  for (const char* line : {"one", "two", "three"}) Type(p, line);
  session.Settle();
  EXPECT_EQ(p.Run([] { return FeedLines(); }),
            (Lines{"You are sending messages too fast.", plain + ": two", plain + ": one"}));
  EXPECT_EQ(a.Run([] { return FeedLines(); }), (Lines{plain + ": two", plain + ": one"}));

  // A vote kick asked for too early answers the seconds still to wait; an open vote takes a
  // line with "yes" in it as a vote, not a chat line, once a player.
  session.Settle(70);
  const std::string voteKick = "/votekick " + std::to_string(plainId);
  const std::vector<Lines> early = session.Said(a, voteKick, {&a, &p});
  ASSERT_EQ(early[0].size(), 1u);
  EXPECT_TRUE(early[0][0].starts_with("Wait ")) << early[0][0];
  EXPECT_EQ(early[1], none);
  // The request the admin's device sends once it may: one naming another initiator is
  // dropped, its own opens the vote.
  const auto request = [&](uint32_t by) {
    session.host.Run([&] { PlayersManager::GetPlayerById(adminId)->CmdVoteKick(plainId, by); });
    session.Settle(10);
  };
  request(hostId);
  EXPECT_FLOAT_EQ(p.Run([] { return GameManager::Instance->voteKickTimer; }), 0.f);
  request(adminId);
  for (Peer* peer : {&h, &a, &p}) EXPECT_GT(peer->Run([] { return GameManager::Instance->voteKickTimer; }), 0.f);
  EXPECT_TRUE(session.Said(h, "yes, out", {&h, &a})[1].empty()) << "a vote is not shown";
  for (Peer* peer : {&h, &a, &p}) EXPECT_EQ(peer->Run([] { return GameManager::Instance->votedYes; }), 1);
  EXPECT_EQ(session.Said(h, "no", {&a})[0], Lines{hostName + ": no"}) << "one vote a player";
}

TEST(ChatSession, TheAdminCodeMakesAnAdminWhoKicksAndSixWrongCodesKick) {
  ChatSession session;
  session.JoinAll({&session.client1, &session.client2});
  const uint32_t guesser = IdOf(session.client2);
  for (int attempt = 1; attempt <= 6; ++attempt) {
    ASSERT_TRUE(session.client2.Run([] { return NetworkClient::isConnected(); })) << "still in at try " << attempt;
    const std::vector<Lines> seen = session.Said(session.client2, "/" + std::to_string(1000 + attempt),
                                                 {&session.client2, &session.client1});
    if (attempt < 6) EXPECT_EQ(seen[0], Lines{"Wrong admin code."});
    EXPECT_EQ(seen[1], Lines{}) << "no one else hears the tries";
    // A beat between the tries counts nothing off.
    session.Settle(90);
  }
  ASSERT_TRUE(session.Until([&] { return !session.client2.Run([] { return NetworkClient::isConnected(); }); }))
      << "the sixth wrong code kicks";
  EXPECT_EQ(session.client2.Run([] { return SettingsStore::GetString("ErrorTitle"); }), "You've been kicked!");
  EXPECT_TRUE(session.host.Logged("too many code tries."));

  // The right code makes client1 an admin, by its address and its device.
  const uint32_t adminId = IdOf(session.client1);
  EXPECT_EQ(session.Said(session.client1, "/" + std::to_string(ADMIN_CODE), {&session.client1})[0],
            Lines{"You got admin."});
  const auto entry = session.host.Run([&] {
    const PlayerControl* player = PlayersManager::GetPlayerById(adminId);
    for (const ServerUser& user : ServerLocalUsers::Instance->serverUsers)
      if (user.matter == UserState::admin) return std::tuple{user.ip, user.deviceID, player->ConnectionAddress()};
    return std::tuple{std::string(), std::string(), std::string("none")};
  });
  EXPECT_EQ(std::get<1>(entry), "device-client1");
  EXPECT_EQ(std::get<0>(entry), std::get<2>(entry));
  EXPECT_FALSE(std::get<0>(entry).empty());
  for (Peer* peer : {&session.host, &session.client1})
    EXPECT_EQ(peer->CountLogged(std::to_string(ADMIN_CODE)), 0) << "the code is never logged";

  // The admin kicks a player who joins now, who leaves with the reason.
  session.Configure(session.late);
  ASSERT_TRUE(session.Until([&] { return ChatSession::Joined(session.late); }));
  const uint32_t lateId = IdOf(session.late);
  session.Settle(130);
  const std::string lateName = NameOf(session.late);
  const std::string adminName = NameOf(session.client1);
  EXPECT_EQ(session.Said(session.client1, "/kick " + std::to_string(lateId) + " spamming", {&session.host})[0],
            Lines{adminName + " kicked " + lateName});
  ASSERT_TRUE(session.Until([&] { return !session.late.Run([] { return NetworkClient::isConnected(); }); }));
  EXPECT_TRUE(session.late.Logged("Reason: spamming"));
  EXPECT_NE(guesser, lateId);
}
}  // namespace
