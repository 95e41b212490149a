/*
 * Checks that maps held as built-in resources are copied into the maps folder, and that maps in an
 * old folder are moved to a new one, without replacing a map already there. The fixture points the
 * application's data paths into a temporary directory before a test asks for a folder, so files
 * are written only there.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "frontend/MapImport.h"
#include "world/MapFolder.h"

namespace {
namespace fs = std::filesystem;

struct MapImportTest : ::testing::Test {
  Engine engine;
  // The running test's name is part of the path, which keeps the tests of this fixture out of each
  // other's files.
  fs::path home = fs::temp_directory_path() / ("hedgerow-import-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  void SetUp() override {
    // Clears what a run that ended before its TearDown may have left behind.
    fs::remove_all(home);
    fs::create_directories(home / "Data");
    Application::dataPath = (home / "Data").string();
    Application::persistentDataPath = (home / "persistent").string();
  }
  void TearDown() override { fs::remove_all(home); }
  static void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
  }
  // A file that cannot be opened reads as an empty string, so comparing with expected text also
  // proves that the file exists.
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(MapImportTest, AnExistingOfficialMapFolderIsNeverOverwritten) {
  static const uint8_t bytes[] = {'x'};
  static const Resources::Entry entries[] = {{"Editor_Maps/TestMap/Map", bytes, 1},
                                             {"Editor_Maps/TestMap/HeightMap", bytes, 1},
                                             {"Editor_Maps/TestMap/ColorMap", bytes, 1},
                                             {"Editor_Maps/TestMap/Thumbnail", bytes, 1}};
  Resources::Register(entries);
  const fs::path maps = MapFolder::MapsFolder();
  MapImport::ImportOfficialMaps({"TestMap"});
  EXPECT_EQ(Read(maps / "TestMap" / "Map.txt"), "x");
  Write(maps / "TestMap" / "Map.txt", "edited by hand");
  // Asks again for the edited map, together with a name that would land beside the maps folder and
  // one with no registered resources. Neither of those two may create a folder.
  MapImport::ImportOfficialMaps({"TestMap", "../escape", "NoResources"});
  EXPECT_EQ(Read(maps / "TestMap" / "Map.txt"), "edited by hand");
  EXPECT_FALSE(fs::exists(maps / "NoResources"));
  EXPECT_FALSE(fs::exists(maps.parent_path() / "escape"));
}

TEST_F(MapImportTest, MigrationWithANameClashKeepsBothMaps) {
  const fs::path old = home / "persistent" / "editor";
  const fs::path target = home / "editor";
  Write(old / "Clash" / "Map.txt", "old clash");
  Write(old / "Moved" / "Map.txt", "moved");
  Write(target / "Clash" / "Map.txt", "new clash");
  // Only Moved can go across; Clash exists on both sides, so each side keeps its own text.
  MapImport::MigrateOldPaths(old, target);
  EXPECT_EQ(Read(target / "Moved" / "Map.txt"), "moved");
  EXPECT_EQ(Read(target / "Clash" / "Map.txt"), "new clash");
  EXPECT_EQ(Read(old / "Clash" / "Map.txt"), "old clash") << "the map that could not move stays";
  EXPECT_FALSE(fs::exists(old / "Moved"));

  MapImport::MigrateOldPaths(target, target);
  EXPECT_EQ(Read(target / "Moved" / "Map.txt"), "moved") << "the same folder is left alone";
}
}  // namespace
