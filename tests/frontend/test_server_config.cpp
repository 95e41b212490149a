/*
 * Checks how the text file of an auto-run server becomes settings. Parse splits the text into
 * entries, Apply checks each one and writes it to the settings store, and Load reads the file
 * first and reports a status. The connection limit and the port are read from the returned result
 * instead of the store. A bad line costs its own entry and a warning, while the other lines still
 * apply. Tests that check the log add a listener before the call and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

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
  // The fixed seed makes the picks from lists and port ranges the same in every run.
  void SetUp() override { random.InitState(3); }
};

// The comment line is dropped although it contains an equals sign, and a second equals sign stays
// in the value. Parse neither folds case nor rejects an empty key: both "Max Bots" and the line
// starting with "=" come back as entries, which makes four.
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
  // Stored in advance so that a rejected value can be told from one that was never set. "Max Bots
  // = 99" leaves the 8 alone as well, because keys must match in case.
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
  // Values are compared without regard to case, unlike keys: "TRUE" and "Enabled" both switch
  // their setting on.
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

// Each case an operator can get wrong, with the line the log gives them and what is kept.
TEST_F(ServerConfigTest, EachMistakeInTheFileIsNamedByItsLineAndLeavesTheRestApplied) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("server-config-" + std::to_string(::getpid()));
  const fs::path path = folder / "ServerConfig.txt";
  using Status = ServerConfig::Status;
  // Limits are tested on both sides where two rows exist: 1440 and 128 are kept, 1441 and 129
  // refused. A refused line leaves the value of an earlier good line, so "max bots = six" still
  // ends with 6. In the byte-order mark row the mark must not become part of the first key, or the
  // key would be unknown and a warning would follow.
  struct Row {
    const char* what;
    std::optional<std::string> file;  // none: a folder in the file's place
    std::string logged;               // a line the log must hold ("" for no warning at all)
    Status status;
    std::string key;                  // a store key, or "max players" for the connection limit
    std::optional<int> kept;          // its value afterwards; none: absent
  } rows[] = {
      {"unknown key", "max bots = 4\nMax Bots = 9\n", "[auto-run server] line 2: unknown key \"Max Bots\"; skipped",
       Status::loaded, "MaxNpc", 4},
      {"no equals", "# comment\nmax bots 9\nmax bots = 5\n", "[auto-run server] line 2 has no \"=\"; skipped",
       Status::loaded, "MaxNpc", 5},
      {"not a number", "max bots = 6\nmax bots = six\n",
       "[auto-run server] line 2: \"max bots\" is not a whole number; skipped", Status::loaded, "MaxNpc", 6},
      {"byte-order mark", "\xEF\xBB\xBFmax bots = 12\r\n", "", Status::loaded, "MaxNpc", 12},
      {"bad port", "starting port = 70000\n",
       "[auto-run server] line 1: \"starting port\" is neither a port from 1 to 65535 nor a range of ports; skipped",
       Status::loaded, "", std::nullopt},
      {"max time above a day", "max time = 1441\n",
       "[auto-run server] line 1: \"max time\" must be from 1 to 1440; skipped", Status::loaded, "TimeLimit",
       std::nullopt},
      {"max time of a day", "max time = 1440\n", "", Status::loaded, "TimeLimit", 1440},
      {"max players above 128", "max players = 129\n",
       "[auto-run server] line 1: \"max players\" must be from 1 to 128; skipped", Status::loaded, "max players",
       std::nullopt},
      {"max players of 128", "max players = 128\n", "", Status::loaded, "max players", 128},
      {"max bots above 64", "max bots = 65\n", "[auto-run server] line 1: \"max bots\" must be from 0 to 64; skipped",
       Status::loaded, "MaxNpc", std::nullopt},
      {"max ping below 1", "max ping = 0\n", "[auto-run server] line 1: \"max ping\" must be 1 or more; skipped",
       Status::loaded, "MaxPing", std::nullopt},
      {"a folder in its place", std::nullopt,
       "[auto-run server] " + path.string() + " cannot be read (it is a folder); the stored settings stay",
       Status::unreadable, "", std::nullopt},
  };
  for (const Row& row : rows) {
    // Every row starts from nothing: the folder of the row before is deleted and the store
    // emptied, so a kept value can come only from this row's text.
    fs::remove_all(folder);
    // Without file text, a directory is made at the path of the file itself, parents included,
    // which gives Load something that exists but cannot be read as a file.
    fs::create_directories(row.file ? folder : path);
    // Binary mode writes the carriage returns and the byte-order mark exactly as they stand in the
    // row.
    if (row.file) std::ofstream(path, std::ios::binary) << *row.file;
    SettingsStore::DeleteAll();
    std::vector<std::string> warnings, lines;
    // All lines are kept for the "Loaded." check further down, and those above information level
    // are also kept as warnings.
    const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
      lines.push_back(line);
      if (level != LogLevel::Info) warnings.push_back(line);
    });
    const ServerConfig::Loaded loaded = ServerConfig::Load(path, random);
    // The listener refers to two lists that end with this pass of the loop, so it must be gone
    // before they are.
    Log::RemoveListener(listener);

    EXPECT_EQ(loaded.status, row.status) << row.what;
    if (row.logged.empty()) {
      EXPECT_TRUE(warnings.empty()) << row.what << ": " << (warnings.empty() ? "" : warnings[0]);
    } else {
      // Comparing the whole list also proves that the mistake gave one warning and no more.
      EXPECT_EQ(warnings, std::vector<std::string>{row.logged}) << row.what;
    }
    // The success line must appear for every loaded row, even one with a skipped entry, and must
    // be absent when the path was unreadable.
    const bool loadedLine = std::count(lines.begin(), lines.end(), "[auto-run server] " + path.string() + " Loaded.");
    EXPECT_EQ(loadedLine, row.status == Status::loaded) << row.what;
    if (row.key == "max players") {
      EXPECT_EQ(loaded.applied.maxPlayers, row.kept) << row.what;
    } else if (!row.key.empty()) {
      EXPECT_EQ(SettingsStore::HasKey(row.key), row.kept.has_value()) << row.what;
      if (row.kept) EXPECT_EQ(SettingsStore::GetInt(row.key), *row.kept) << row.what;
    }
  }
  // With the folder gone the same path gives a status of its own, separate from a path that exists
  // but cannot be read.
  fs::remove_all(folder);
  EXPECT_EQ(ServerConfig::Load(path, random).status, Status::missing);
}

TEST_F(ServerConfigTest, ListsPickOneEntryAndMatchTypeCountsThem) {
  // The pick is random, so it is repeated. The map name has to match exactly, which also shows
  // that the blanks around the comma are trimmed.
  for (int i = 0; i < 50; ++i) {
    ServerConfig::Apply("match map = Alpha , Beta\nmatch type = teamMatch, conquest, other\n", random);
    const std::string map = SettingsStore::GetString("MatchMap");
    EXPECT_TRUE(map == "Alpha" || map == "Beta") << map;
    // Three entries allow the values 0 to 2; the single entry after the loop can give nothing but
    // 0.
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
        // The port is dereferenced below, so a missing one has to stop the test here.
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
  // A file without an admin code line removes the stored code, while the unparsable line before it
  // did not.
  ServerConfig::Apply("max bots = 4\n", random);
  EXPECT_FALSE(SettingsStore::HasKey("AdminCode"));
  Log::RemoveListener(listener);
  for (const auto& line : lines) EXPECT_EQ(line.find("4242"), std::string::npos) << line;
  // Guards the call to back below and shows that the loop above had lines to search.
  ASSERT_FALSE(lines.empty());
  // This message comes from the second Apply and does not repeat the rejected text. Being last, it
  // shows that the third Apply logged nothing.
  EXPECT_EQ(lines.back(), "[auto-run server] Failed to parse admin code (only numbers allowed)");
}

TEST_F(ServerConfigTest, TheShippedTemplateParsesAndHoldsNoAdminCode) {
  // The template is looked up by name among the registered resources, so registration comes before
  // the load.
  RegisterBuiltinResources();
  const auto text = Resources::LoadText("ServerConfig");
  ASSERT_TRUE(text);
  int warnings = 0;
  // The comparison adds 1 for each line above information level and 0 for the rest.
  const int listener = Log::AddListener([&](LogLevel level, const std::string&) { warnings += level != LogLevel::Info; });
  ServerConfig::Apply(*text, random);
  Log::RemoveListener(listener);
  EXPECT_EQ(warnings, 0);
  EXPECT_EQ(SettingsStore::GetString("MatchMap"), "Durareze");
  EXPECT_FALSE(SettingsStore::HasKey("AdminCode"));
}
}  // namespace
