// Damage between real peers on the shipped match scene with Durareze: a grenade's explosion
// reported through its thrower's player object reaches every copy, which all reach the same standings
// and dig the same crater; a later joiner digs it again from the record; forged reports
// change nothing beyond the host's caps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "content/ArmsContent.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Rigidbody.h"
#include "match/ExplosionPayload.h"
#include "match/GameUtility.h"
#include "soldier/Grenade.h"
#include "tests/match/FeedLines.h"
#include "tests/soldier/MatchSceneSession.h"
#include "world/CaptureRules.h"
#include "world/MapManager.h"
#include "world/MapPicture.h"

namespace {
constexpr uint8_t GRENADE = static_cast<uint8_t>(DamageType::grenade);
constexpr uint8_t MK2 = static_cast<uint8_t>(GrenadeModel::MK2);

uint32_t LocalId(Peer& peer) {
  return peer.Run([] { return PlayerControl::Local->netId(); });
}

// Soft, dry ground near the middle of the map, as the blast position travels: one decimal.
Vector3 BlastPoint(Peer& host) {
  return host.Run([] {
    const TerrainManager& terrain = *TerrainManager::Instance;
    const Matrix4x4 toWorld = terrain.TerrainTransform().localToWorldMatrix();
    const TerrainGrid& grid = terrain.grid;
    // Clear of the flags: a soldier by one earns capture points on the flag's ticks.
    const auto byAFlag = [](Vector3 at) {
      for (const MapManager::Flag& flag : MapManager::Instance->flags)
        if (flag.flagTransform && Vector3::Distance(flag.flagTransform->transform().position(), at) <
                                      CaptureRules::CAPTURE_RADIUS + 5.f)
          return true;
      return false;
    };
    Vector3 best;
    float bestDistance = 1e9f;
    for (size_t i = 0; i < grid.vertices.size(); ++i) {
      const Vector3 world = toWorld.MultiplyPoint3x4(grid.vertices[i]);
      const float distance = Vector3(world.x, 0, world.z).magnitude();
      if (world.y > 2.f && !MapPicture::IsHardGround(grid.colors[i]) && distance < bestDistance && !byAFlag(world)) {
        best = world;
        bestDistance = distance;
      }
    }
    return *GameUtility::GetStringVector(GameUtility::GetVectorString(best, 1));
  });
}

// The world heights of the grid's vertices within 6 m of the point, in index order.
std::vector<float> GroundAround(Peer& peer, Vector3 point) {
  return peer.Run([point] {
    const TerrainManager& terrain = *TerrainManager::Instance;
    const Matrix4x4 toWorld = terrain.TerrainTransform().localToWorldMatrix();
    std::vector<float> heights;
    for (const Vector3& vertex : terrain.grid.vertices)
      if (const Vector3 world = toWorld.MultiplyPoint3x4(vertex); Vector3::Distance(world, point) < 6.f)
        heights.push_back(world.y);
    return heights;
  });
}

// How far the grid's vertex nearest the point lies below its first shape.
float DepthAt(Peer& peer, Vector3 point) {
  return peer.Run([point] {
    const TerrainManager& terrain = *TerrainManager::Instance;
    const Transform& ground = terrain.TerrainTransform();
    size_t nearest = 0;
    float best = 1e9f;
    for (size_t i = 0; i < terrain.grid.vertices.size(); ++i)
      if (const float d = Vector3::Distance(ground.TransformPoint(terrain.grid.vertices[i]), point); d < best) {
        best = d;
        nearest = i;
      }
    return ground.TransformPoint(terrain.grid.default_vertices[nearest]).y -
           ground.TransformPoint(terrain.grid.vertices[nearest]).y;
  });
}

// Health, kills and deaths of both soldiers, and the team scores, as a peer sees them.
using Standings = std::tuple<int, int, int, int, int, int, int, int>;
Standings StandingsOn(Peer& peer, uint32_t thrower, uint32_t victim) {
  return peer.Run([&] {
    const PlayerControl* a = PlayersManager::GetPlayerById(thrower);
    const PlayerControl* b = PlayersManager::GetPlayerById(victim);
    const GameManager& match = *GameManager::Instance;
    return Standings{a->Health(), a->killCount, a->deathCount, b->Health(), b->killCount, b->deathCount,
                     match.redScore, match.blueScore};
  });
}
// Steps until every peer shows `expected`: the sides' scores reach the clients with the host's
// next score update, whose phase the join's frames decide.
void UntilStandings(MatchSceneSession& session, uint32_t thrower, uint32_t victim, const Standings& expected) {
  session.Until([&] {
    for (Peer* peer : {&session.host, &session.client1, &session.client2})
      if (StandingsOn(*peer, thrower, victim) != expected) return false;
    return true;
  });
}

// The thrower in team "Red" and the victim in team "Blue", alive, on every copy.
void PutInTeams(MatchSceneSession& session, uint32_t thrower, uint32_t victim) {
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] {
      for (auto [id, team] : {std::pair{thrower, "Red"}, std::pair{victim, "Blue"}}) {
        PlayerControl* player = PlayersManager::GetPlayerById(id);
        player->team = team;
        player->SetHealth(100);
      }
    });
  for (Peer* peer : {&session.host, &session.client1, &session.client2}) MatchSceneSession::HoldOwnSoldier(*peer);
}

// A grenade's report from the thrower's own player, naming `issuer` (by default the thrower).
void ReportBlast(Peer& thrower, const std::string& payload, uint32_t issuer = 0) {
  thrower.Run([&] {
    PlayerControl* me = PlayerControl::Local;
    me->SendCommand(&PlayerControl::CmdDamageEntities, GRENADE, MK2, uint8_t{0}, issuer ? issuer : me->netId(),
                    uint8_t{0}, payload);
  });
}

// The host and two clients in the match: the first client's soldier in team "Red" throws, the
// second's in team "Blue" is hit.
struct DamageSession : ::testing::Test {
  DamageSession() {
    session.JoinAll({&session.client1, &session.client2});
    thrower = LocalId(session.client1);
    victim = LocalId(session.client2);
    victimKey = PlayersManager::KeyOf(victim);
    PutInTeams(session, thrower, victim);
    blast = BlastPoint(session.host);
  }

  MatchSceneSession session;
  uint32_t thrower = 0, victim = 0;
  std::string victimKey;
  Vector3 blast;
};

TEST_F(DamageSession, AGrenadeKillIsTheSameOnEveryCopyAndItsCraterIsDugAgainByALaterJoiner) {
  const std::vector<float> before = GroundAround(session.host, blast);

  // The thrower's real grenade bursts 1 m from the victim, which the blast reaches through
  // anything at that distance: (10 - 1) / 10 x 150.
  const Vector3 victimAt = blast + Vector3(1.f, 0.f, 0.f);
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    peer->Run([&] { PlayersManager::GetPlayerById(victim)->PlaceAt(victimAt); });
  session.client1.Run([&] {
    Object* made = Object::Instantiate(ArmsContent::GrenadeTemplate(GrenadeModel::MK2), blast, Quaternion::identity);
    auto* grenade = made->GetComponent<Grenade>();
    grenade->_rigid->SetIsKinematic(true);
    grenade->theOwner = PlayerControl::Local;
    grenade->isDummy = false;
  });
  const std::string record = GameManager::ExplosionRecordLine(DamageType::grenade, blast);
  ASSERT_TRUE(session.Until([&] {
    for (Peer* peer : {&session.host, &session.client1, &session.client2})
      if (peer->Run([] { return GameManager::Instance->terrainExplosionsRecord; }) != record ||
          DepthAt(*peer, blast) < 0.9f)
        return false;
    return true;
  }));
  session.Until([] { return false; }, 30);

  const Standings expected{100, 1, 0, -35, 0, 1, 1, 0};
  UntilStandings(session, thrower, victim, expected);
  const std::vector<float> crater = GroundAround(session.host, blast);
  EXPECT_NE(crater, before);
  for (Peer* peer : {&session.host, &session.client1, &session.client2}) {
    EXPECT_EQ(StandingsOn(*peer, thrower, victim), expected) << peer->name();
    EXPECT_EQ(GroundAround(*peer, blast), crater) << peer->name() << " dug the same crater";
    peer->Run([&] {
      const std::string killer = PlayersManager::GetPlayerById(thrower)->_playerID;
      EXPECT_EQ(FeedLines(), std::vector<std::string>{killer + ">" + PlayersManager::GetPlayer(victimKey)->_playerID})
          << peer->name();
    });
  }
  // The kill's points go to the thrower's own score feed alone.
  const auto points = [](Peer& peer) {
    return peer.Run([] { return GameManager::Instance->localScore + GameManager::Instance->overallScore; });
  };
  EXPECT_EQ(points(session.client1), 50);
  EXPECT_EQ(points(session.client2), 0);

  // A player who joins now replays the record onto the official map it builds.
  session.Configure(session.late);
  ASSERT_TRUE(session.Until([&] {
    return MatchSceneSession::Joined(session.late) && DepthAt(session.late, blast) > 0.9f &&
           !session.late.Run([] { return TerrainManager::Instance->isBakingMeshCollision; });
  }));
  session.Until([] { return false; }, 30);
  const std::vector<float> replayed = GroundAround(session.late, blast);
  ASSERT_EQ(replayed.size(), crater.size());
  for (size_t i = 0; i < crater.size(); ++i) EXPECT_NEAR(replayed[i], crater[i], 0.01f) << i;
  const auto standing = session.late.Run([&] {
    const PlayerControl* b = PlayersManager::GetPlayerById(victim);
    return std::pair{b->Health(), b->deathCount};
  });
  EXPECT_EQ(standing, (std::pair{-35, 1})) << "the player table carries the kill";
}

TEST_F(DamageSession, ForgedExplosionReportsChangeNothingBeyondTheCapsAndTheHostStaysUp) {
  const uint32_t forger = thrower;
  auto recordOn = [](Peer& peer) { return peer.Run([] { return GameManager::Instance->terrainExplosionsRecord; }); };

  // An issuer that is not the sender, and a position that is no number.
  ReportBlast(session.client1, ExplosionPayload::Write(blast, "\n" + victimKey + ":100\n"), victim);
  ReportBlast(session.client1, "nan, 0.0, 0.0\n\n" + victimKey + ":100\n");
  ASSERT_TRUE(session.Until([&] { return session.client2.Logged("without a usable position"); }));
  session.Until([] { return false; }, 10);
  EXPECT_EQ(StandingsOn(session.client2, forger, victim), (Standings{100, 0, 0, 100, 0, 0, 0, 0}));
  EXPECT_EQ(recordOn(session.host), "");
  EXPECT_TRUE(session.host.Logged("damage naming " + std::to_string(victim)));

  // A thousand lines for the same soldier deal one capped damage.
  std::string list = "\n";
  for (int i = 0; i < 1000; ++i) list += ExplosionPayload::ListLine(victimKey, 100000);
  ReportBlast(session.client1, ExplosionPayload::Write(blast, list));
  ASSERT_TRUE(session.Until([&] { return !recordOn(session.client2).empty(); }));
  const Standings capped{100, 1, 0, 100 - 150, 0, 1, 1, 0};
  UntilStandings(session, forger, victim, capped);
  for (Peer* peer : {&session.host, &session.client1, &session.client2})
    EXPECT_EQ(StandingsOn(*peer, forger, victim), capped) << peer->name();

  // A hundred reports in one frame, a second after those: the host relays eight of them.
  session.Until([] { return false; }, 90);
  for (int i = 0; i < 100; ++i) ReportBlast(session.client1, ExplosionPayload::Write(blast + Vector3(i, 0, 0), "\n"));
  session.Until([] { return false; }, 30);
  auto lines = [&](Peer& peer) {
    const std::string text = recordOn(peer);
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  };
  for (Peer* peer : {&session.host, &session.client1, &session.client2}) EXPECT_EQ(lines(*peer), 1 + 8) << peer->name();
  EXPECT_EQ(session.host.CountLogged("explosions a second; the rest are dropped."), 1);

  // A second later the forger is heard again, and everyone is still in the match.
  session.Until([] { return false; }, 90);
  ReportBlast(session.client1, ExplosionPayload::Write(blast, "\n"));
  ASSERT_TRUE(session.Until([&] { return lines(session.client2) == 10; }));
  EXPECT_TRUE(session.host.Run([] { return NetworkServer::active(); }));
  for (Peer* client : {&session.client1, &session.client2})
    EXPECT_TRUE(client->Run([] { return NetworkClient::isConnected(); })) << client->name();
}
}  // namespace
