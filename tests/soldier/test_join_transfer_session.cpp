// The join-time transfer between real peers over ENet on 127.0.0.1: what a joiner receives,
// in what pieces, and what it reports back.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/LoadingUI.h"
#include "match/TeamChoice.h"
#include "soldier/PlayerServerUtility.h"
#include "world/MapFolder.h"
#include "tests/soldier/JoinSession.h"

namespace {
namespace fs = std::filesystem;

std::vector<uint8_t> NoisyJpeg(int size, int seed) {
  RandomSource random(seed);
  Texture2D picture(size, size, TextureFormat::RGB24, false);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) picture.SetPixel(x, y, Color(random.value(), random.value(), random.value(), 1));
  return ImageCodec::EncodeToJPG(picture, 100);
}

std::string LongMapText() {
  std::string text = "terrain size: 3\nweather condition: afternoonRain\n";
  for (int i = 0; i < 400; ++i) text += "Tree_A*" + std::to_string(i) + ".5, 2.25, -3.0*0, 90, 0*1, 1, 1\n";
  return text;
}

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a peer's map build was given.
struct BuildLog {
  std::vector<MatchCallOuts::MapBuild> builds;
};

// Records each build, then lets this peer's own map build (the match controller's) run.
void RecordMapBuilds(BuildLog& log) {
  MatchCallOuts::mapBuild = [&log, build = MatchCallOuts::mapBuild](MatchCallOuts::MapBuild input) {
    log.builds.push_back(input);
    ASSERT_TRUE(build) << "the match controller builds maps";
    build(std::move(input));
  };
}

// A loading overlay whose status and bar the test can read.
void AddLoadingOverlay() {
  Object* panel = Object::Create("LoadingPanel");
  Object* bar = Object::Create("LoadingBar");
  bar->transform().SetParent(&panel->transform(), false);
  auto* overlay = Object::Create("LoadingUI")->AddComponent<LoadingUI>();
  overlay->loadingBar = bar->AddComponent<Image>();
  overlay->loadingStatus = Object::Create("LoadingStatus")->AddComponent<Text>();
}

struct OverlayStep {
  float time;
  std::string status;
  float fill;
};

// Each change of the overlay, with the client's time when it showed.
void TraceOverlay(Peer& client, std::vector<OverlayStep>& trace) {
  const auto step = client.Run([] {
    const LoadingUI* overlay = LoadingUI::Instance;
    return OverlayStep{Time::time, overlay->loadingStatus->text, overlay->loadingBar->fillAmount()};
  });
  if (trace.empty() || trace.back().status != step.status || trace.back().fill != step.fill) trace.push_back(step);
}

PlayerControl* PlayerOf(const std::string& key) { return PlayersManager::GetPlayer(key); }

TEST(JoinTransferSession, JoinersReceiveTheMatchThePlayersAndACustomMapInPiecesAndPickTeams) {
  JoinSession session;
  const std::string mapText = LongMapText();
  const std::vector<uint8_t> heightMap = NoisyJpeg(96, 1), colorMap = NoisyJpeg(96, 2);
  ASSERT_GT(heightMap.size(), 2 * BytePieces::PieceSize);
  ASSERT_GT(colorMap.size(), BytePieces::PieceSize);
  ASSERT_GT(mapText.size(), BytePieces::PieceSize);
  const fs::path hostMap = JoinSession::MapsFolder(session.host) / "Hedgerows";
  WriteFile(hostMap / "Map.txt", std::vector<uint8_t>(mapText.begin(), mapText.end()));
  WriteFile(hostMap / "HeightMap.jpg", heightMap);
  WriteFile(hostMap / "ColorMap.jpg", colorMap);

  BuildLog hostBuilds, client1Builds;
  session.host.Run([&] {
    SettingsStore::SetString("MatchMap", "Hedgerows");
    SettingsStore::SetString("WeatherOverride", "rain");
    SettingsStore::SetString("Username", "Host*Chief");
  });
  session.client1.Run([&] { SettingsStore::SetString("Username", "Ann*ie"); });
  // The first joiner has maps of its own, one named like the host's and one like the
  // folder where received maps are kept.
  const std::vector<uint8_t> ownMap = {'m', 'i', 'n', 'e', '\n'};
  for (const char* own : {"Hedgerows", "ServerMap"})
    WriteFile(JoinSession::MapsFolder(session.client1) / own / "Map.txt", ownMap);
  session.JoinInTurn(
      [&] {
        session.host.Run([&] { RecordMapBuilds(hostBuilds); });
      },
      [&](Peer& client) {
        if (&client == &session.client1)
          client.Run([&] {
            AddLoadingOverlay();
            RecordMapBuilds(client1Builds);
          });
        else
          // Three bots of team "Red" on the map as the second joiner sees it.
          client.Run([] {
            for (int i = 0; i < 3; ++i) {
              auto* bot = Object::Create("Bot")->AddComponent<NpcControl>();
              bot->team = "Red";
              NpcManager::RegisterNpc("90" + std::to_string(i), bot);
            }
          });
      });
  const std::string explosions = "grenade:10.0, 2.0, -4.5\nshell:0.0, 0.0, 1.0\n";
  session.host.Run([&] {
    PlayerControl::Local->killCount = 3;
    GameManager::Instance->terrainExplosionsRecord = explosions;
  });

  std::vector<OverlayStep> trace;
  ASSERT_TRUE(session.Until([&] {
    TraceOverlay(session.client1, trace);
    return session.EveryoneHasATeam() && session.client1.Run([] {
      return GameManager::Instance->terrainExplosionsRecord;
    }) == "grenade:10.0, 2.0, -4.5\nshell:0.0, 0.0, 1.0";
  }));

  const auto keys = session.host.Run([] {
    std::vector<std::string> names;
    for (PlayerControl* player : PlayersManager::players.Values()) names.push_back(player->name());
    return names;
  });
  const std::string hostKey = session.host.Run([] { return PlayerControl::Local->name(); });
  const std::string annieKey = session.client1.Run([] { return PlayerControl::Local->name(); });

  // The match data and the player table: the host's own player as it stands on the host, and
  // each joiner's own entry skipped, so that it keeps its name as typed.
  for (Peer* client : {&session.client1, &session.client2})
    client->Run([&] {
      EXPECT_TRUE(GameManager::Instance->setupMatch);
      EXPECT_EQ(PlayersManager::players.Values().size(), 3u);
      EXPECT_EQ(PlayerOf(hostKey)->_playerID, "HostChief");
      EXPECT_TRUE(PlayerControl::Local->doneLoadingMap) << "the host echoed done-loading-map";
      EXPECT_EQ(GameManager::Instance->WeatherOverride(), "afternoonRain|rainCondition");
    });
  EXPECT_EQ(session.client2.Run([&] { return PlayerOf(hostKey)->killCount; }), 3)
      << "the host's player table reached the later joiner";
  EXPECT_EQ(session.client1.Run([] { return PlayerControl::Local->_playerID; }), "Ann*ie");
  EXPECT_EQ(session.client2.Run([&] { return PlayerOf(annieKey)->_playerID; }), "Annie");

  // Teams: the first joiner takes the side the host's player left empty; the second counts
  // the bots and joins the side with fewer soldiers.
  const auto teams = session.host.Run([&] {
    std::map<std::string, std::string> byKey;
    for (PlayerControl* player : PlayersManager::players.Values()) byKey[player->name()] = player->team;
    for (PlayerControl* player : PlayersManager::players.Values()) EXPECT_TRUE(player->doneLoadingMap);
    return byKey;
  });
  EXPECT_NE(teams.at(hostKey), teams.at(annieKey));
  const std::string secondKey = session.client2.Run([] { return PlayerControl::Local->name(); });
  EXPECT_EQ(teams.at(secondKey), "Blue");
  for (Peer* client : {&session.client1, &session.client2})
    EXPECT_EQ(client->Run([&] {
      std::map<std::string, std::string> byKey;
      for (PlayerControl* player : PlayersManager::players.Values()) byKey[player->name()] = player->team;
      return byKey;
    }),
              teams);

  // The map: the host built its own from memory; the joiner keeps the host's files byte for
  // byte and builds from the same object lines.
  EXPECT_TRUE(session.host.Logged("[PlayerControl][Server] loading map: Hedgerows"));
  session.host.Run([&] {
    ASSERT_EQ(hostBuilds.builds.size(), 1u);
    EXPECT_EQ(hostBuilds.builds[0].objectList, PlayerServerUtility::ObjectLines(mapText));
    EXPECT_EQ(hostBuilds.builds[0].heightMap, heightMap);
  });
  session.client1.Run([&] {
    ASSERT_EQ(client1Builds.builds.size(), 1u);
    EXPECT_EQ(client1Builds.builds[0].objectList, PlayerServerUtility::ObjectLines(mapText));
    EXPECT_EQ(client1Builds.builds[0].colorMap, colorMap);
  });
  for (Peer* client : {&session.client1, &session.client2}) {
    const fs::path received = client->Run([] { return MapFolder::Received().path(); });
    EXPECT_EQ(received, JoinSession::MapsFolder(*client).parent_path() / "ServerMap") << "beside the maps folder";
    EXPECT_EQ(FileBytes(received / "Map.txt"), std::vector<uint8_t>(mapText.begin(), mapText.end())) << client->name();
    EXPECT_EQ(FileBytes(received / "HeightMap.jpg"), heightMap) << client->name();
    EXPECT_EQ(FileBytes(received / "ColorMap.jpg"), colorMap) << client->name();
  }
  for (const char* own : {"Hedgerows", "ServerMap"}) {
    const fs::path folder = JoinSession::MapsFolder(session.client1) / own;
    EXPECT_EQ(FileBytes(folder / "Map.txt"), ownMap) << "the joiner's own map " << own << " is untouched";
    EXPECT_FALSE(fs::exists(folder / "HeightMap.jpg")) << own;
  }

  // The pieces of each payload arrived about 0.25 s apart, the bar filling by 12000 bytes each.
  for (const char* status : {"Getting heightmap..", "Getting colormap..", "Getting map.."}) {
    std::vector<OverlayStep> steps;
    for (const OverlayStep& step : trace)
      if (step.status == status) steps.push_back(step);
    ASSERT_GE(steps.size(), 2u) << status;
    EXPECT_FLOAT_EQ(steps.back().fill, 1.f) << status;
    for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i].fill, steps[i - 1].fill) << status;
    // Loopback under load may hold one piece back a few frames; the host's pacing shows in
    // the mean gap.
    const float meanGap = (steps.back().time - steps.front().time) / static_cast<float>(steps.size() - 1);
    EXPECT_NEAR(meanGap, BytePieces::PieceDelay, BytePieces::PieceDelay / 2) << status;
  }
  const size_t heightPieces =
      std::count_if(trace.begin(), trace.end(), [](const OverlayStep& s) { return s.status == "Getting heightmap.."; });
  EXPECT_EQ(heightPieces, (heightMap.size() + BytePieces::PieceSize - 1) / BytePieces::PieceSize);

  // The explosion record is replayed on a joiner and never again on the host that made it.
  session.client1.Run([&] {
    EXPECT_FALSE(LoadingUI::Instance->IsShowing()) << "the overlay is hidden at the end";
  });
  ASSERT_TRUE(session.Until([&] { return session.client2.Logged("[GameManager] explosion record ["); }));
  for (Peer* client : {&session.client1, &session.client2})
    EXPECT_EQ(client->CountLogged("[GameManager] explosion record [grenades(1)launchers(0)shells(1)veh-explod(0)]"), 1);
  EXPECT_FALSE(session.host.Logged("[GameManager] explosion record ["));
}

// A small official map among the built-in resources.
const std::string kOfficialMapText = "terrain size: 2\nFlag_A*1.0, 2.0, 3.0*0, 0, 0\n";
const std::vector<uint8_t>& OfficialPicture() {
  static const std::vector<uint8_t> picture = NoisyJpeg(16, 3);
  return picture;
}
// The small map stands in for the official one during a test only: the resource table is the
// whole process's, and later tests of this process host the real Durareze.
struct SmallOfficialMap {
  SmallOfficialMap() {
    static const Resources::Entry entries[] = {
        {"Editor_Maps/Durareze/Map", reinterpret_cast<const uint8_t*>(kOfficialMapText.data()),
         kOfficialMapText.size()},
        {"Editor_Maps/Durareze/HeightMap", OfficialPicture().data(), OfficialPicture().size()},
        {"Editor_Maps/Durareze/ColorMap", OfficialPicture().data(), OfficialPicture().size()},
    };
    Resources::Register(entries);
  }
  ~SmallOfficialMap() { RegisterBuiltinResources(); }
};

TEST(JoinTransferSession, AnOfficialMapIsSentByNameAloneAndBuiltFromTheResources) {
  const SmallOfficialMap official;
  JoinSession session;
  BuildLog client1Builds;
  session.host.Run([] { SettingsStore::SetString("MatchMap", "Durareze"); });
  session.JoinInTurn({}, [&](Peer& client) {
    if (&client == &session.client1)
      client.Run([&] {
        AddLoadingOverlay();
        RecordMapBuilds(client1Builds);
      });
  });
  std::vector<OverlayStep> trace;
  ASSERT_TRUE(session.Until([&] {
    TraceOverlay(session.client1, trace);
    return session.EveryoneHasATeam();
  }));

  for (Peer* client : {&session.client1, &session.client2}) {
    EXPECT_TRUE(client->Logged("[PlayerControl] loading (Durareze) map from resources.")) << client->name();
    EXPECT_TRUE(client->Run([] { return PlayerControl::Local->doneLoadingMap; })) << client->name();
    EXPECT_FALSE(fs::exists(client->Run([] { return MapFolder::Received().path(); })));
    EXPECT_EQ(client->Run([] { return GameManager::Instance->WeatherOverride(); }), "none");
  }
  session.client1.Run([&] {
    ASSERT_EQ(client1Builds.builds.size(), 1u);
    EXPECT_EQ(client1Builds.builds[0].objectList, PlayerServerUtility::ObjectLines(kOfficialMapText));
    EXPECT_EQ(client1Builds.builds[0].heightMap, OfficialPicture());
  });
  for (const OverlayStep& step : trace) {
    EXPECT_NE(step.status, "Getting heightmap..");
    EXPECT_NE(step.status, "Getting map..");
  }
}

TEST(JoinTransferSession, AMatchMapThatIsMissingUnsafeOrBrokenGivesWayToTheOfficialMap) {
  const SmallOfficialMap official;
  for (const char* matchMap : {"Missing", "../outside", "Linked"}) {
    JoinSession session;
    const fs::path maps = JoinSession::MapsFolder(session.host);
    // A folder whose object list is a link to a file outside the maps folder.
    WriteFile(session.host.home() / "secret.txt", {'s', '\n'});
    WriteFile(maps / "Linked" / "HeightMap.jpg", OfficialPicture());
    WriteFile(maps / "Linked" / "ColorMap.jpg", OfficialPicture());
    fs::create_symlink(session.host.home() / "secret.txt", maps / "Linked" / "Map.txt");
    session.host.Run([&] { SettingsStore::SetString("MatchMap", matchMap); });
    session.StartHost();
    ASSERT_TRUE(session.Until([&] {
      return session.host.Run([] { return GameManager::Instance && GameManager::Instance->setupMatch; });
    })) << matchMap;
    EXPECT_TRUE(session.host.Logged("[GameManager] the match map " + std::string(matchMap))) << matchMap;
    EXPECT_TRUE(session.host.Logged("; hosting Durareze")) << matchMap;
    session.host.Run([&] {
      const GameManager& match = *GameManager::Instance;
      EXPECT_EQ(match.customMapName, "Durareze") << matchMap;
      ASSERT_TRUE(match.customMap) << matchMap;
      EXPECT_EQ(match.customMap->mapText, kOfficialMapText) << matchMap;
      EXPECT_EQ(match.customMap->heightMap, OfficialPicture()) << matchMap;
    });
  }
}

TEST(ObjectLines, EveryLineBreakAMapMayHaveEndsALine) {
  const std::vector<std::string> lines = {"terrain size: 3", "weather condition: afternoonRain",
                                          "terrain condition: rainCondition"};
  for (const char* text : {"terrain size: 3\nweather condition: afternoonRain\nterrain condition: rainCondition\n",
                           "terrain size: 3\r\nweather condition: afternoonRain\r\nterrain condition: rainCondition\r\n",
                           "terrain size: 3\rweather condition: afternoonRain\rterrain condition: rainCondition"})
    EXPECT_EQ(PlayerServerUtility::ObjectLines(text), lines) << text;
}

TEST(OfficialMaps, OnlyTheExactNameOfAnOfficialMapCounts) {
  EXPECT_EQ(PlayerServerUtility::OfficialMap("Durareze"), "Durareze");
  for (const char* name : {"durareze", "Durareze Remix", "My Durareze", "Durareze/../x", "", "Durareze "})
    EXPECT_FALSE(PlayerServerUtility::OfficialMap(name)) << name;
}
}  // namespace
