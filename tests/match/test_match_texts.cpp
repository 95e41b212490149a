/*
 * Checks the texts with which a host passes its match to the clients, and the settings these texts
 * start from. Stored settings are read into a MatchState, MatchData::Write turns that into text,
 * and MatchData::Apply reads it back on a client; ScoreUpdate does the same for scores and clocks.
 * The flag setupMatch orders the two: match data is taken only before it is set, score updates
 * only after. Apply answers whole, stopped or ignored, and a stopped text keeps the fields read up
 * to then. Conquest points, weather presets and the server name are checked on their own.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "match/MatchData.h"
#include "match/MatchSettings.h"
#include "match/ScoreUpdate.h"
#include "match/ServerName.h"
#include "match/WeatherOverride.h"

namespace {
// The fields carry no names, so their order is the format: type, minutes, score limit, friendly
// fire, highest ping, vote kick, fly cam, map destruction, vehicles, damage factor, sync rate,
// network optimising. Friendly fire and map destruction are written as enabled or disabled, the
// other switches as true or false.
constexpr const char* DefaultTeamMatch = "teamMatch*15*200*disabled*300*true*true*enabled*4*1*6*true\n";
// In conquest the flags follow on a second line as name, colon and fill; a whole number still gets
// its decimal, as in 1.0.
constexpr const char* ConquestWithFlags =
    "conquest*20*150*enabled*150*false*true*disabled*2*3*10*false\nFlagA:1.0*FlagB:-0.5*FlagC:0.0*";

// Each setting in the text except the fly cam differs from its default, so a field that Apply left
// out would show up. The state counts as set up, as a host's does.
MatchState ConquestHost() {
  MatchState state;
  state.matchType = MatchType::conquest;
  state.MAX_TIME = 20;
  state.MAX_SCORE = 150;
  state.friendlyFire = true;
  state.maxPing = 150;
  state.allowVotekick = false;
  state.mapDestruction = false;
  state.MAX_VEHICLE = 2;
  state.DAMAGE_FACTOR = 3;
  state.transformSyncRate = 10;
  state.OPTIMIZE_NETWORK = false;
  state.setupMatch = true;
  return state;
}

std::vector<FlagState> HostFlags() { return {{"FlagA", 1.f}, {"FlagB", -0.5f}, {"FlagC", 0.f}}; }
// The same names with other fills. FlagC starts at 0.3 so that a received 0.0 can be told from a
// fill that was never written.
std::vector<FlagState> ClientFlags() { return {{"FlagA", 0.f}, {"FlagB", 0.f}, {"FlagC", 0.3f}}; }

// Collects log lines for as long as it lives. The listener holds a pointer to this object, so it
// has to be removed before the object goes.
class LogLines {
 public:
  LogLines() : id_(Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); })) {}
  ~LogLines() { Log::RemoveListener(id_); }
  bool Has(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  // Declared before id_, and so constructed first: the listener may add lines as soon as it is
  // registered.
  std::vector<std::string> lines;

 private:
  int id_;
};

TEST(MatchDataText, TheHostWritesTheTwelveFieldsAndInConquestEachFlagWithItsTrailingAsterisk) {
  EXPECT_EQ(MatchData::Write(MatchState{}, HostFlags()), DefaultTeamMatch);
  EXPECT_EQ(MatchData::Write(ConquestHost(), HostFlags()), ConquestWithFlags);
  // The line break after the settings stays even when there are no flags.
  EXPECT_EQ(MatchData::Write(ConquestHost(), {}), "conquest*20*150*enabled*150*false*true*disabled*2*3*10*false\n");
}

TEST(MatchDataText, AClientTakesEverySettingAndTheFlagFillsOnceAndLogsIt) {
  LogLines log;
  MatchState client;
  auto flags = ClientFlags();
  EXPECT_EQ(MatchData::Apply(ConquestWithFlags, client, flags), MatchData::Applied::whole);
  EXPECT_EQ(client.matchType, MatchType::conquest);
  EXPECT_EQ(client.MAX_TIME, 20);
  EXPECT_EQ(client.MAX_SCORE, 150);
  EXPECT_TRUE(client.friendlyFire);
  EXPECT_EQ(client.maxPing, 150);
  EXPECT_FALSE(client.allowVotekick);
  EXPECT_TRUE(client.allowFlyCam);
  EXPECT_FALSE(client.mapDestruction);
  EXPECT_EQ(client.MAX_VEHICLE, 2);
  EXPECT_EQ(client.DAMAGE_FACTOR, 3);
  EXPECT_EQ(client.transformSyncRate, 10);
  EXPECT_FALSE(client.OPTIMIZE_NETWORK);
  EXPECT_TRUE(client.setupMatch);
  // The clock is not part of the match data: it waits for the first score update.
  EXPECT_EQ(client.currentTime, 900.f);
  EXPECT_EQ(client.waitTimer, 15.f);
  EXPECT_EQ(flags[0].flagFill, 1.f);
  EXPECT_EQ(flags[1].flagFill, -0.5f);
  EXPECT_EQ(flags[2].flagFill, 0.f);
  EXPECT_TRUE(log.Has("[GameManager] updated match data >> type: conquest time: 20MINS  score: 150 veh: 2 dmgFac: 3"));

  // What the client now holds writes back the host's text byte for byte.
  EXPECT_EQ(MatchData::Write(client, flags), ConquestWithFlags);
}

TEST(MatchDataText, ATextArrivingAfterSetUpChangesNothing) {
  MatchState client;
  auto flags = ClientFlags();
  ASSERT_EQ(MatchData::Apply(DefaultTeamMatch, client, flags), MatchData::Applied::whole);
  EXPECT_EQ(MatchData::Apply(ConquestWithFlags, client, flags), MatchData::Applied::ignored);
  EXPECT_EQ(client.matchType, MatchType::teamMatch);
  EXPECT_EQ(client.MAX_TIME, 15);
  // The fill stays as it was too: an ignored text touches neither settings nor flags.
  EXPECT_EQ(flags[2].flagFill, 0.3f);

  // A host's state is set up from the start, so match data cannot overwrite it.
  MatchState host = ConquestHost();
  EXPECT_EQ(MatchData::Apply(DefaultTeamMatch, host, flags), MatchData::Applied::ignored);
  EXPECT_EQ(host.MAX_TIME, 20);
}

TEST(MatchDataText, ABadFieldStopsTheRestButKeepsWhatWasApplied) {
  LogLines log;
  MatchState client;
  auto flags = ClientFlags();
  // The third field is no number: type and minutes are already in, the score limit keeps its
  // default of 200, and the fields behind it are not read.
  EXPECT_EQ(MatchData::Apply("conquest*25*x*enabled*100*false*false*disabled*1*2*3*false\n", client, flags),
            MatchData::Applied::stopped);
  EXPECT_EQ(client.matchType, MatchType::conquest);
  EXPECT_EQ(client.MAX_TIME, 25);
  EXPECT_EQ(client.MAX_SCORE, 200);
  EXPECT_FALSE(client.friendlyFire);
  EXPECT_FALSE(client.setupMatch);  // so the next joiner's text is still taken

  MatchState shortText;
  // Too few fields stop the reading just as a bad one does, even when each field present is good.
  EXPECT_EQ(MatchData::Apply("teamMatch*15*200", shortText, flags), MatchData::Applied::stopped);
  EXPECT_EQ(MatchData::Apply("", shortText, flags), MatchData::Applied::stopped);
  EXPECT_FALSE(shortText.setupMatch);

  // A bad fill comes after the settings: the match is set up, the flags before it are filled.
  MatchState conquest;
  EXPECT_EQ(MatchData::Apply("conquest*20*150*enabled*150*false*true*disabled*2*3*10*false\n"
                             "FlagA:1.0*FlagB:nan*FlagC:-1.0*",
                             conquest, flags),
            MatchData::Applied::stopped);
  EXPECT_TRUE(conquest.setupMatch);
  EXPECT_EQ(flags[0].flagFill, 1.f);
  EXPECT_EQ(flags[1].flagFill, 0.f);
  EXPECT_EQ(flags[2].flagFill, 0.3f);
  // The line about updated match data belongs to a whole text; none of the four stopped ones wrote
  // it.
  for (const auto& line : log.lines) EXPECT_EQ(line.find("updated match data"), std::string::npos) << line;
}

TEST(MatchDataText, FlagEntriesApplyOnlyInConquestAndOnlyToFlagsTheyName) {
  auto flags = ClientFlags();
  MatchState team;
  // Flags behind a team match are passed over, and the text still counts as whole.
  EXPECT_EQ(MatchData::Apply(std::string(DefaultTeamMatch) + "FlagA:1.0*", team, flags), MatchData::Applied::whole);
  EXPECT_EQ(flags[0].flagFill, 0.f);

  MatchState conquest;
  EXPECT_EQ(MatchData::Apply("conquest*15*200*disabled*300*true*true*enabled*4*1*6*true\n"
                             "Nowhere:1.0*FlagC:-1.0*NoColon*Other:junk*",
                             conquest, flags),
            MatchData::Applied::whole);
  EXPECT_EQ(flags[0].flagFill, 0.f);
  EXPECT_EQ(flags[2].flagFill, -1.f);
}

// Limits below the floor are raised, not refused, so the text counts as whole. Time, score, ping
// and sync rate go up to 1, but the damage factor only to 0, which is a valid value.
TEST(MatchDataText, AClientFloorsABadHostsLimitsAsTheHostFloorsItsSettings) {
  MatchState client;
  std::vector<FlagState> none;
  ASSERT_EQ(MatchData::Apply("teamMatch*0*-4*disabled*0*true*true*enabled*4*-2*0*true\n", client, none),
            MatchData::Applied::whole);
  EXPECT_EQ(client.MAX_TIME, 1);
  EXPECT_EQ(client.MAX_SCORE, 1);
  EXPECT_EQ(client.maxPing, 1);
  EXPECT_EQ(client.DAMAGE_FACTOR, 0);
  EXPECT_EQ(client.transformSyncRate, 1);
}

TEST(ScoreUpdateText, TheHostRoundsBothClocksHalfToEvenAndAddsTheFlags) {
  struct Case {
    float currentTime;
    float waitTimer;
    const char* text;
  } cases[] = {
      {899.5f, 0.f, "3*4*900*0\n"}, {898.5f, 0.5f, "3*4*898*0\n"},   {898.4f, 1.5f, "3*4*898*2\n"},
      {0.6f, -0.5f, "3*4*1*0\n"},   {1200.f, 15.f, "3*4*1200*15\n"},
  };
  for (const Case& c : cases) {
    MatchState state;
    state.blueScore = 3;
    state.redScore = 4;
    state.currentTime = c.currentTime;
    state.waitTimer = c.waitTimer;
    EXPECT_EQ(ScoreUpdate::Write(state, HostFlags()), c.text) << c.currentTime;
  }
  MatchState conquest = ConquestHost();
  conquest.blueScore = 12;
  conquest.redScore = 7;
  conquest.currentTime = 899.5f;
  conquest.waitTimer = 4.f;
  // Here the last flag has no asterisk behind it, unlike in the match data.
  EXPECT_EQ(ScoreUpdate::Write(conquest, HostFlags()), "12*7*900*4\nFlagA:1.0*FlagB:-0.5*FlagC:0.0*");
}

TEST(ScoreUpdateText, ASetUpClientTakesScoresClocksAndFillsWhileTheHostAndANewcomerIgnoreIt) {
  const std::string text = "12*7*900*4\nFlagA:1.0*FlagB:-0.5*FlagC:0.0*";
  MatchState client;
  client.setupMatch = true;
  auto flags = ClientFlags();
  // The last argument tells whether the receiver is the host, which keeps its own numbers.
  EXPECT_EQ(ScoreUpdate::Apply(text, client, flags, false), ScoreUpdate::Applied::whole);
  EXPECT_EQ(client.blueScore, 12);
  EXPECT_EQ(client.redScore, 7);
  // 900 is also the default, so it is the waiting time, 4 in place of 15, that shows the clocks
  // were taken.
  EXPECT_EQ(client.currentTime, 900.f);
  EXPECT_EQ(client.waitTimer, 4.f);
  EXPECT_EQ(flags[1].flagFill, -0.5f);
  EXPECT_EQ(flags[2].flagFill, 0.f);

  MatchState newcomer;
  auto untouched = ClientFlags();
  // Without setupMatch the update is dropped whole, flags included; the match data has to come
  // first.
  EXPECT_EQ(ScoreUpdate::Apply(text, newcomer, untouched, false), ScoreUpdate::Applied::ignored);
  EXPECT_EQ(newcomer.blueScore, 0);
  EXPECT_EQ(newcomer.currentTime, 900.f);
  EXPECT_EQ(untouched[0].flagFill, 0.f);

  MatchState host = ConquestHost();
  EXPECT_EQ(ScoreUpdate::Apply(text, host, untouched, true), ScoreUpdate::Applied::ignored);
  EXPECT_EQ(host.blueScore, 0);
}

TEST(ScoreUpdateText, ABadNumberStopsTheRestButKeepsWhatWasApplied) {
  MatchState client;
  client.setupMatch = true;
  client.redScore = 9;
  auto flags = ClientFlags();
  // Blue is read before the bad field and becomes 5; red keeps its 9, and neither the clock nor
  // the flags are reached.
  EXPECT_EQ(ScoreUpdate::Apply("5*x*100*0\nFlagA:1.0*", client, flags, false), ScoreUpdate::Applied::stopped);
  EXPECT_EQ(client.blueScore, 5);
  EXPECT_EQ(client.redScore, 9);
  EXPECT_EQ(client.currentTime, 900.f);
  EXPECT_EQ(flags[0].flagFill, 0.f);

  // The clock has to be a whole number, so 700.5 stops the text after both scores are in.
  EXPECT_EQ(ScoreUpdate::Apply("6*8*700.5*0\n", client, flags, false), ScoreUpdate::Applied::stopped);
  EXPECT_EQ(client.redScore, 8);
  EXPECT_EQ(client.currentTime, 900.f);
  // With the waiting time missing, the text stops only after the match time has been taken.
  EXPECT_EQ(ScoreUpdate::Apply("6*8*700", client, flags, false), ScoreUpdate::Applied::stopped);
  EXPECT_EQ(client.currentTime, 700.f);
}

// A flag counts for blue at exactly 1 and for red at exactly -1; 0.99 belongs to nobody. The lead
// does not matter: two flags to none still gives one point, and a tie gives none.
TEST(ConquestPoint, TheSideFullyHoldingMoreFlagsGainsOnePoint) {
  struct Case {
    std::vector<float> fills;
    int blue;
    int red;
  } cases[] = {
      {{1, 1, -1}, 1, 0}, {{1, -1}, 0, 0}, {{-1, -1, 0.99f}, 0, 1}, {{0.99f, -0.99f, 0.99f}, 0, 0}, {{}, 0, 0},
  };
  for (const Case& c : cases) {
    MatchState state;
    state.matchType = MatchType::conquest;
    std::vector<FlagState> flags;
    for (float fill : c.fills) flags.push_back({"F", fill});
    ScoreUpdate::AddConquestPoint(state, flags);
    EXPECT_EQ(state.blueScore, c.blue);
    EXPECT_EQ(state.redScore, c.red);
  }
  // The same held flag brings nothing in a team match.
  MatchState team;
  const std::vector<FlagState> held = {{"F", 1.f}};
  ScoreUpdate::AddConquestPoint(team, held);
  EXPECT_EQ(team.blueScore, 0);
}

// Names are matched without regard to case and come back in their stored spelling. A text with a
// bar is kept as it is, known or not; a weather alone gets a bar with nothing behind it. The rest
// becomes none, and so does a ground condition on its own.
TEST(WeatherPresets, EachPresetGivesItsStoredPair) {
  RandomSource random(3);
  struct Case {
    const char* preset;
    const char* stored;
  } cases[] = {
      {"clear", "morningPartlyCloudy|clearCondition"},
      {"RAIN", "afternoonRain|rainCondition"},
      {"Snow", "afternoonSnow|snowCondition"},
      {"afternoonSnow|heavySnowCondition", "afternoonSnow|heavySnowCondition"},
      {"Any|Thing", "Any|Thing"},
      {"afternoonOvercast", "afternoonOvercast|"},
      {"SUNRISEPARTLYCLOUDY", "sunrisePartlyCloudy|"},
      {"storm", "none"},
      {"none", "none"},
      {"", "none"},
      {"clearCondition", "none"},
  };
  for (const Case& c : cases) EXPECT_EQ(WeatherOverride::StoredPair(c.preset, random), c.stored) << c.preset;
}

// The bar is needed: a weather without one sets nothing. The halves are read apart, so an unknown
// weather does not keep the ground from being set.
TEST(WeatherPresets, AStoredPairSetsOnlyTheConditionsItNames) {
  struct Case {
    const char* stored;
    std::optional<WeatherCondition> weather;
    std::optional<TerrainCondition> ground;
  } cases[] = {
      {"afternoonRain|rainCondition", WeatherCondition::afternoonRain, TerrainCondition::rainCondition},
      {"afternoonSnow|heavySnowCondition", WeatherCondition::afternoonSnow, TerrainCondition::heavySnowCondition},
      {"afternoonOvercast|", WeatherCondition::afternoonOvercast, std::nullopt},
      {"storm|snowCondition", std::nullopt, TerrainCondition::snowCondition},
      {"none", std::nullopt, std::nullopt},
      {"afternoonRain", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto conditions = WeatherOverride::Read(c.stored);
    EXPECT_EQ(conditions.weather, c.weather) << c.stored;
    EXPECT_EQ(conditions.ground, c.ground) << c.stored;
  }
}

// The fixed seed draws the same 200 pairs on each run, and both halves must be set every time. The
// sizes at the end are the numbers of different weathers and grounds, so they change when random
// gains or loses a condition.
TEST(WeatherPresets, RandomDrawsEveryWeatherAndEveryGround) {
  RandomSource random(11);
  std::set<WeatherCondition> weathers;
  std::set<TerrainCondition> grounds;
  for (int i = 0; i < 200; ++i) {
    const auto conditions = WeatherOverride::Read(WeatherOverride::StoredPair("Random", random));
    ASSERT_TRUE(conditions.weather && conditions.ground);
    weathers.insert(*conditions.weather);
    grounds.insert(*conditions.ground);
  }
  EXPECT_EQ(weathers.size(), 5u);
  EXPECT_EQ(grounds.size(), 4u);
}

// A custom map name keeps its spelling, while an empty one is replaced by the scene name in
// capitals. The highest ping is named up to 200 and left out from 201, and a damage factor of 0 or
// 1 adds nothing.
TEST(ServerName, NamesTheMapAndTheSettingsThatMatter) {
  MatchState custom;
  custom.matchType = MatchType::conquest;
  custom.friendlyFire = true;
  custom.DAMAGE_FACTOR = 2;
  custom.maxPing = 150;
  EXPECT_EQ(ServerName::GetMapName("Match", "Hill 112", custom),
            "Hill 112 - CONQUEST - FRIENDLY FIRE - DAMAGE 2x - MAX PING 150");

  MatchState plain;
  EXPECT_EQ(ServerName::GetMapName("Match", "", plain), "MATCH - TEAM DEATH-MATCH");
  plain.maxPing = 200;
  EXPECT_EQ(ServerName::GetMapName("Match", "", plain), "MATCH - TEAM DEATH-MATCH - MAX PING 200");
  plain.maxPing = 201;
  plain.DAMAGE_FACTOR = 0;
  EXPECT_EQ(ServerName::GetMapName("Match", "", plain), "MATCH - TEAM DEATH-MATCH");
}

TEST(HostSettings, MissingKeysKeepTheDefaultsAndOnlyTheDedicatedServerReadsTheWaitTime) {
  Engine engine;
  MatchState phone;
  const MatchSettings none = MatchSettings::Read(phone, false);
  // Without the dedicated flag the wait is set to 4 s, whatever is stored; the dedicated server
  // keeps the default of 15 s until WaitTime gives another.
  EXPECT_EQ(phone.waitTimer, 4.f);
  EXPECT_EQ(MatchData::Write(phone, {}), DefaultTeamMatch);
  EXPECT_EQ(phone.currentTime, 900.f);
  EXPECT_EQ(none.weatherOverride, "none");
  EXPECT_FALSE(none.adminCode);
  EXPECT_EQ(none.customMapName, "");

  MatchState dedicated;
  MatchSettings::Read(dedicated, true);
  EXPECT_EQ(dedicated.waitTimer, 15.f);

  SettingsStore::SetInt("WaitTime", 30);
  MatchSettings::Read(phone, false);
  MatchSettings::Read(dedicated, true);
  EXPECT_EQ(phone.waitTimer, 4.f);
  EXPECT_EQ(dedicated.waitTimer, 30.f);
}

TEST(HostSettings, StoredKeysSetTheMatchAndBadLimitsAreFloored) {
  Engine engine;
  SettingsStore::SetInt("TimeLimit", 20);
  SettingsStore::SetInt("MatchType", 1);
  SettingsStore::SetInt("Votekick", 0);
  SettingsStore::SetInt("FlyCam", 2);
  SettingsStore::SetInt("MapDestruction", 0);
  SettingsStore::SetInt("FriendlyFire", 1);
  SettingsStore::SetInt("OptimizeNetwork", 0);
  SettingsStore::SetInt("MaxVehicle", 6);
  SettingsStore::SetInt("AdminCode", 4321);
  SettingsStore::SetString("WeatherOverride", "Rain");
  SettingsStore::SetString("MatchMap", "../outside");
  MatchState state;
  const MatchSettings read = MatchSettings::Read(state, true);
  EXPECT_EQ(state.MAX_TIME, 20);
  EXPECT_EQ(state.currentTime, 1200.f);
  EXPECT_EQ(state.matchType, MatchType::conquest);
  EXPECT_FALSE(state.allowVotekick);
  // A stored 2 does not count as on.
  EXPECT_FALSE(state.allowFlyCam);
  EXPECT_FALSE(state.mapDestruction);
  EXPECT_TRUE(state.friendlyFire);
  EXPECT_FALSE(state.OPTIMIZE_NETWORK);
  EXPECT_EQ(state.MAX_VEHICLE, 6);
  EXPECT_EQ(read.adminCode, 4321);
  EXPECT_EQ(read.weatherOverride, "Rain");
  EXPECT_EQ(read.customMapName, "../outside");

  // An unknown type leaves the state as it is, here conquest from the read before.
  SettingsStore::SetInt("MatchType", 7);
  MatchSettings::Read(state, true);
  EXPECT_EQ(state.matchType, MatchType::conquest);

  struct Case {
    const char* key;
    int stored;
    // A pointer to the member, so that one loop can check a different field for each key.
    int MatchState::*field;
    int read;
  } cases[] = {
      {"TimeLimit", 0, &MatchState::MAX_TIME, 1},         {"TimeLimit", -5, &MatchState::MAX_TIME, 1},
      {"MaxScore", 0, &MatchState::MAX_SCORE, 1},         {"TrSyncRate", 0, &MatchState::transformSyncRate, 1},
      {"MaxPing", -1, &MatchState::maxPing, 1},           {"DamageFactor", -3, &MatchState::DAMAGE_FACTOR, 0},
      {"DamageFactor", 0, &MatchState::DAMAGE_FACTOR, 0}, {"MaxScore", 1, &MatchState::MAX_SCORE, 1},
      {"DamageFactor", 5, &MatchState::DAMAGE_FACTOR, 5},
  };
  for (const Case& c : cases) {
    SettingsStore::SetInt(c.key, c.stored);
    // A new state for each case, and the key is deleted afterwards, so that no value from one case
    // reaches the next.
    MatchState floored;
    MatchSettings::Read(floored, true);
    EXPECT_EQ(floored.*c.field, c.read) << c.key << " " << c.stored;
    SettingsStore::DeleteKey(c.key);
  }
  // The clock is worked out from the floored limit: 0 becomes 1 minute, and so 60 s, not 0.
  SettingsStore::SetInt("TimeLimit", 0);
  MatchSettings::Read(state, true);
  EXPECT_EQ(state.currentTime, 60.f);
}
}  // namespace
