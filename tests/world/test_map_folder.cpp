/*
 * Checks that map files are stored, read, listed and deleted only inside the maps folder. A folder
 * is first obtained by name, which can fail for a bad name or for a link leading outside, and its
 * files are then reached through the returned object. Reads give an optional result, so a missing
 * or refused file differs from an empty one, and the warnings collected by the fixture tell a
 * refusal from a plain absence. The tests work on real files under a temporary home that the data
 * path is pointed at.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "tests/world/WorldTestFiles.h"
#include "world/MapFolder.h"

namespace fs = std::filesystem;

namespace {
// A home of its own with the maps folder at home/editor/, as on a desktop build.
class MapFolderTest : public ::testing::Test {
 protected:
  // The maps folder is found from the data path, as its neighbour, so the path has to be changed
  // before any test asks for a folder.
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id and test name keep runs side by side out of each other's files.
    home = fs::temp_directory_path() / ("map-folder-" + std::to_string(::getpid()) + "-" + test->name());
    // Clears what a crashed run with the same process id may have left.
    fs::remove_all(home);
    fs::create_directories(home / "Data");
    savedDataPath = Application::dataPath;
    Application::dataPath = (home / "Data").string();
    fs::create_directories(home / "editor");
    // The listener keeps a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    listener = Log::AddListener([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
  }
  // Runs while the members are still alive; the data path is restored before the folder it points
  // into is deleted.
  void TearDown() override {
    Log::RemoveListener(listener);
    Application::dataPath = savedDataPath;
    fs::remove_all(home);
  }

  Engine engine;
  fs::path home;
  std::string savedDataPath;
  int listener = 0;
  std::vector<std::string> warnings;
};

TEST_F(MapFolderTest, OnlyPlainNamesInsideTheMapsFolderAreMapFolders) {
  struct Case {
    // A std::string and not a C string, so that the case with a zero byte inside keeps its three
    // characters.
    std::string name;
    bool accepted;
  } cases[] = {
      {"ok_name", true},
      {"Durareze", true},
      {"a_b_", true},
      {"...", true},
      {" spaced ", true},
      {"\xC3\x9C"
       "ber",
       true},
      {"../x", false},
      {"a/b", false},
      {"", false},
      {".", false},
      {"..", false},
      {"a\\b", false},
      {"/etc", false},
      {std::string("a\0b", 3), false},
      {"tab\there", false},
      {"bell\x7F", false},
      {std::string(256, 'a'), false},
  };
  // Both functions have to agree on every name. Three dots are a plain name, one or two are not;
  // separators, control characters, an empty name and 256 characters are refused, while inner
  // spaces and UTF-8 letters pass.
  for (const auto& c : cases) {
    EXPECT_EQ(MapFolder::IsSafeFolderName(c.name), c.accepted) << c.name;
    EXPECT_EQ(MapFolder::PathOf(c.name).has_value(), c.accepted) << c.name;
  }
  // The expected path is resolved first, because the temporary directory may itself lie behind a
  // link.
  EXPECT_EQ(MapFolder::PathOf("Durareze"), fs::canonical(home / "editor") / "Durareze");
}

TEST_F(MapFolderTest, ALinkThatLeadsOutOfTheMapsFolderIsNoMapFolder) {
  fs::create_directories(home / "elsewhere");
  // The name alone would pass the rules above; the folder is refused for where the link leads.
  fs::create_directory_symlink(home / "elsewhere", home / "editor" / "escape");
  EXPECT_FALSE(MapFolder::PathOf("escape"));
  EXPECT_FALSE(MapFolder::Named("escape"));
}

TEST_F(MapFolderTest, AFileThatIsALinkToAFileOutsideIsRefusedWithAWarning) {
  { std::ofstream(home / "secret.txt") << "not for the joiners"; }
  fs::create_directories(home / "editor" / "Linked");
  fs::create_symlink(home / "secret.txt", home / "editor" / "Linked" / "Map.txt");
  fs::create_symlink(home / "secret.txt", home / "editor" / "Linked" / "HeightMap.jpg");
  // The folder itself is real and accepted, so the refusals below concern the single files.
  const auto folder = MapFolder::Named("Linked");
  ASSERT_TRUE(folder);
  EXPECT_FALSE(folder->ReadMapText());
  EXPECT_FALSE(folder->Read(MapFolder::File::heightMap));
  EXPECT_FALSE(folder->Has(MapFolder::File::map));
  // One warning for each of the two reads. Asking whether the file exists answers no without
  // adding a third.
  ASSERT_EQ(warnings.size(), 2u);
  for (const std::string& warning : warnings) EXPECT_NE(warning.find(": a link"), std::string::npos) << warning;
}

TEST_F(MapFolderTest, TheObjectListIsStoredAndReadBackByteForByte) {
  const std::string fixture = ReadBytes(WorldFixture("NewMap") / "Map.txt");
  const auto folder = MapFolder::Named("NewMap");
  ASSERT_TRUE(folder);
  // A folder can be named before it exists; the first write creates it.
  EXPECT_FALSE(folder->Exists());
  ASSERT_TRUE(folder->WriteMapText(fixture));
  EXPECT_TRUE(folder->Has(MapFolder::File::map));
  EXPECT_EQ(ReadBytes(home / "editor" / "NewMap" / "Map.txt"), fixture);
  EXPECT_EQ(folder->ReadMapText(), fixture);
  // No temporary file may stay behind next to the finished one.
  EXPECT_FALSE(fs::exists(home / "editor" / "NewMap" / "Map.txt.tmp"));

  ASSERT_TRUE(folder->WriteMapText(""));
  // An empty file reads as an empty text, not as no result.
  EXPECT_EQ(folder->ReadMapText(), "");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(MapFolderTest, AMissingFileReadsAsNoneWithoutAWordAndAnOversizedOneIsRefused) {
  const auto folder = MapFolder::Named("Sparse");
  ASSERT_TRUE(folder);
  EXPECT_FALSE(folder->Read(MapFolder::File::heightMap));
  EXPECT_TRUE(warnings.empty());

  fs::create_directories(folder->path());
  { std::ofstream(folder->FilePath(MapFolder::File::colorMap), std::ios::binary); }
  // Grows the file to one byte over the limit without writing its content, so the test needs no
  // large buffer.
  fs::resize_file(folder->FilePath(MapFolder::File::colorMap), MapFolder::MAX_FILE_BYTES + 1);
  EXPECT_FALSE(folder->Read(MapFolder::File::colorMap));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[MapFolder] refused "), std::string::npos);
}

TEST_F(MapFolderTest, TheFilesOfAMapFolderHaveTheirFixedNames) {
  const auto folder = MapFolder::Named("Names");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->FilePath(MapFolder::File::map).filename(), "Map.txt");
  EXPECT_EQ(folder->FilePath(MapFolder::File::heightMap).filename(), "HeightMap.jpg");
  EXPECT_EQ(folder->FilePath(MapFolder::File::colorMap).filename(), "ColorMap.jpg");
  EXPECT_EQ(folder->FilePath(MapFolder::File::thumbnail).filename(), "Thumbnail.jpg");
  // The zero in the middle would cut the data short if it were handled as a C string.
  const std::vector<uint8_t> bytes = {0xFF, 0xD8, 0x00, 0xFF, 0xD9};
  ASSERT_TRUE(folder->Write(MapFolder::File::thumbnail, bytes));
  EXPECT_EQ(folder->Read(MapFolder::File::thumbnail), bytes);
}

TEST_F(MapFolderTest, TheMapListHoldsTheFoldersAndDeletingOneRemovesItWhole) {
  for (const char* name : {"Alpha", "Beta"}) ASSERT_TRUE(MapFolder::Named(name)->WriteMapText("terrain size: 3.0\n"));
  { std::ofstream(home / "editor" / "notes.txt") << "not a map"; }
  std::vector<std::string> names;
  for (const MapFolder& folder : MapFolder::List()) names.push_back(folder.name());
  // The listing's order is not part of the check, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta"}));

  const auto alpha = MapFolder::Named("Alpha");
  EXPECT_TRUE(alpha->Remove());
  EXPECT_FALSE(fs::exists(home / "editor" / "Alpha"));
  // Removing a folder that is already gone counts as success, so a repeated delete is harmless.
  EXPECT_TRUE(alpha->Remove());
  EXPECT_TRUE(fs::exists(home / "editor" / "Beta" / "Map.txt"));
}
}  // namespace
