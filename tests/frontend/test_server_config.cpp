#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "frontend/ServerConfig.h"

namespace {
struct ServerConfigTest : ::testing::Test {
  Engine engine;
  RandomSource random;
  void SetUp() override { random.InitState(3); }
};

TEST_F(ServerConfigTest, TheGrammarTrimsSplitsAtTheFirstEqualsAndSkipsTheRest) {
  const auto entries = ServerConfig::Parse(
      "  max bots = 24  \r\n# comment = 1\n\nno equals here\nregion = EU=West\nMax Bots = 3\n=lonely\n");
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].key, "max bots");
  EXPECT_EQ(entries[0].value, "24");
  EXPECT_EQ(entries[1].value, "EU=West");
  EXPECT_EQ(entries[2].key, "Max Bots");
  EXPECT_EQ(entries[3].key, "");
}

TEST_F(ServerConfigTest, EntriesGoToTheStoreAndABadLineIsSkippedWhileTheRestApplies) {
  SettingsStore::SetInt("MaxNpc", 8);
  const auto applied = ServerConfig::Apply(
      "max bots = abc\n"
      "max score = 500\n"
      "Max Bots = 99\n"
      "optimize network = TRUE\n"
      "friendly fire = true\n"
      "map destruction = Enabled\n"
      "region = EU=West\n"
      "match type = conquest\n"
      "max players = 12\n"
      "max time = 0\n"
      "transform sync rate = -4\n"
      "max score = 600\n",
      random);
  EXPECT_EQ(SettingsStore::GetInt("MaxNpc"), 8) << "abc leaves the stored count";
  EXPECT_EQ(SettingsStore::GetInt("MaxScore"), 600) << "a later line wins";
  EXPECT_EQ(SettingsStore::GetInt("OptimizeNetwork"), 1);
  EXPECT_EQ(SettingsStore::GetInt("FriendlyFire"), 0) << "this key wants \"enabled\"";
  EXPECT_EQ(SettingsStore::GetInt("MapDestruction"), 1);
  EXPECT_EQ(SettingsStore::GetString("Region"), "EU=West");
  EXPECT_EQ(SettingsStore::GetInt("MatchType"), 1);
  EXPECT_EQ(applied.maxPlayers, 12);
  EXPECT_FALSE(SettingsStore::HasKey("TimeLimit")) << "a match length below 1 is refused";
  EXPECT_FALSE(SettingsStore::HasKey("TrSyncRate"));
  EXPECT_FALSE(applied.port);
}

TEST_F(ServerConfigTest, ListsPickOneEntryAndMatchTypeCountsThem) {
  for (int i = 0; i < 50; ++i) {
    ServerConfig::Apply("match map = Alpha , Beta\nmatch type = teamMatch, conquest, other\n", random);
    const std::string map = SettingsStore::GetString("MatchMap");
    EXPECT_TRUE(map == "Alpha" || map == "Beta") << map;
    EXPECT_GE(SettingsStore::GetInt("MatchType"), 0);
    EXPECT_LE(SettingsStore::GetInt("MatchType"), 2);
  }
  ServerConfig::Apply("match type = teamMatch\n", random);
  EXPECT_EQ(SettingsStore::GetInt("MatchType"), 0);
}

TEST_F(ServerConfigTest, PortFormsStayWithinTheValidRange) {
  struct Case {
    const char* value;
    int low, high;  // inclusive bounds; 0,0 = no port
  } cases[] = {{"7777", 7777, 7777}, {"7000-7010", 7000, 7009}, {"70000", 0, 0},     {"0", 0, 0},
               {"-5", 0, 0},         {"7010-7000", 7010, 7010}, {"65530-70000", 65530, 65535},
               {"abc", 0, 0},        {"1-2-3", 0, 0},           {"0-10", 0, 0}};
  for (const auto& c : cases)
    for (int i = 0; i < 20; ++i) {
      const auto port = ServerConfig::PortFrom(c.value, random);
      if (c.low == 0) {
        EXPECT_FALSE(port) << c.value;
      } else {
        ASSERT_TRUE(port) << c.value;
        EXPECT_GE(*port, c.low) << c.value;
        EXPECT_LE(*port, c.high) << c.value;
      }
    }
}

TEST_F(ServerConfigTest, TheAdminCodeIsRevokedWhenItsLineIsGoneAndNeverLogged) {
  std::vector<std::string> lines;
  const int listener = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  ServerConfig::Apply("admin code = 4242\n", random);
  EXPECT_EQ(SettingsStore::GetInt("AdminCode"), 4242);
  ServerConfig::Apply("admin code = 12ab\n", random);
  EXPECT_EQ(SettingsStore::GetInt("AdminCode"), 4242) << "an unparsable code keeps the old one";
  ServerConfig::Apply("max bots = 4\n", random);
  EXPECT_FALSE(SettingsStore::HasKey("AdminCode"));
  Log::RemoveListener(listener);
  for (const auto& line : lines) EXPECT_EQ(line.find("4242"), std::string::npos) << line;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "[auto-run server] Failed to parse admin code (only numbers allowed)");
}

TEST_F(ServerConfigTest, TheShippedTemplateParsesAndHoldsNoAdminCode) {
  RegisterBuiltinResources();
  const auto text = Resources::LoadText("ServerConfig");
  ASSERT_TRUE(text);
  ServerConfig::Apply(*text, random);
  EXPECT_EQ(SettingsStore::GetString("MatchMap"), "Durareze");
  EXPECT_FALSE(SettingsStore::HasKey("AdminCode"));
}
}  // namespace
