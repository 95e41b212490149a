/*
 * Checks that settings survive saving and reloading, and that damaged, cut-off or oversized files
 * cost as little as possible. Each test works in its own empty folder, while a log listener
 * gathers warnings to be counted. The store is reached through static calls and stays open between
 * them, so tests go through Open, changes and Close in that order, and write raw bytes to the file
 * only while it is closed. A second Open then shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StringUtil.h"

namespace fs = std::filesystem;

class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folders; remove_all clears what an earlier run with the same id may have left.
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("hedgerow-settings-" + std::to_string(::getpid()) + "-" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    file = folder / "prefs.txt";
    // The callback holds this, so it has to be removed before the fixture is destroyed.
    listener = Log::AddListener([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Warning) warnings.push_back(line);
    });
  }

  void TearDown() override {
    // Close comes first because it can still write unsaved changes into the folder and log a
    // warning to the listener.
    SettingsStore::Close();
    Log::RemoveListener(listener);
    fs::remove_all(folder);
  }

  static std::string Read(const fs::path& path) {
    // Binary mode keeps CR and LF bytes as they are on disk. A missing file reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void Write(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed when this statement ends, before the
    // caller opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }

  fs::path folder;
  fs::path file;
  int listener = 0;
  std::vector<std::string> warnings;
};

TEST_F(SettingsStoreTest, EveryTypeAndAwkwardTextSurvivesASaveAndReload) {
  // These strings hold the characters the file format itself uses: tabs, line breaks, backslashes,
  // the header and the end line. The one with a NUL gives its length, 8, because a plain C string
  // would stop after three bytes.
  const std::vector<std::string> awkward = {
      "",  "line\nfeed", "cr\rlf\r\n", "key=value", "back\\slash\\n", "tab\there", "\\",
      "UTF-8 J\xC3\xB6rg \xE2\x82\xAC \xF0\x9F\x98\x80", std::string("nul\0byte", 8), "end",
      "hedgerow-settings 1", "s\tx\ty"};
  ASSERT_TRUE(SettingsStore::Open(file));
  // Every entry serves once as a key and once as a value: the empty key holds "line\nfeed", and
  // the last key wraps round to hold the empty string.
  for (size_t i = 0; i < awkward.size(); ++i) SettingsStore::SetString(awkward[i], awkward[(i + 1) % awkward.size()]);
  SettingsStore::SetInt("min", INT_MIN);
  SettingsStore::SetInt("max", INT_MAX);
  // These floats are compared exactly after reloading, so the saved text needs enough digits to
  // give back the same value. The largest finite float and the smallest subnormal one mark the
  // ends of the range.
  SettingsStore::SetFloat("tenth", 0.1f);
  SettingsStore::SetFloat("huge", 3.4028235e38f);
  SettingsStore::SetFloat("tiny", 1e-45f);
  SettingsStore::SetFloat("negative", -2.5e-7f);
  // No Save is called: Close alone must write the changes.
  SettingsStore::Close();

  ASSERT_TRUE(SettingsStore::Open(file));
  for (size_t i = 0; i < awkward.size(); ++i)
    EXPECT_EQ(SettingsStore::GetString(awkward[i], "missing"), awkward[(i + 1) % awkward.size()]) << i;
  EXPECT_EQ(SettingsStore::GetInt("min"), INT_MIN);
  EXPECT_EQ(SettingsStore::GetInt("max"), INT_MAX);
  EXPECT_EQ(SettingsStore::GetFloat("tenth"), 0.1f);
  EXPECT_EQ(SettingsStore::GetFloat("huge"), 3.4028235e38f);
  EXPECT_EQ(SettingsStore::GetFloat("tiny"), 1e-45f);
  EXPECT_EQ(SettingsStore::GetFloat("negative"), -2.5e-7f);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsStoreTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
  SettingsStore::SetFloat("FOVSlider", 1.5f);
  EXPECT_TRUE(SettingsStore::HasKey("FOVSlider"));
  EXPECT_EQ(SettingsStore::GetInt("FOVSlider", 7), 7);
  EXPECT_EQ(SettingsStore::GetString("FOVSlider", "none"), "none");
  EXPECT_EQ(SettingsStore::GetFloat("FOVSlider"), 1.5f);

  // Setting another type replaces the old value. Text that looks like a number is still text, so
  // GetFloat and GetInt return their defaults and not 60.
  SettingsStore::SetString("FOVSlider", "60");
  EXPECT_EQ(SettingsStore::GetFloat("FOVSlider", -1.f), -1.f);
  EXPECT_EQ(SettingsStore::GetInt("FOVSlider", -1), -1);
  EXPECT_EQ(SettingsStore::GetString("FOVSlider"), "60");

  SettingsStore::DeleteKey("FOVSlider");
  EXPECT_FALSE(SettingsStore::HasKey("FOVSlider"));
  EXPECT_EQ(SettingsStore::GetString("FOVSlider", "gone"), "gone");

  // NaN is refused with one warning, and the key is not created.
  SettingsStore::SetFloat("Broken", std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(SettingsStore::HasKey("Broken"));
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(SettingsStoreTest, WithoutAFileTheStoreLivesInMemoryOnly) {
  SettingsStore::SetInt("PlayEnergy", 3);
  // Save reports failure when no file is open, but the value stays readable.
  EXPECT_FALSE(SettingsStore::Save());
  EXPECT_EQ(SettingsStore::GetInt("PlayEnergy"), 3);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(SettingsStoreTest, TheFileKeepsKeysInTheOrderTheyWereFirstSet) {
  ASSERT_TRUE(SettingsStore::Open(file));
  for (const char* key : {"zeta", "alpha", "mid", "beta"}) SettingsStore::SetInt(key, 1);
  SettingsStore::SetString("alpha", "replaced");  // keeps its place
  SettingsStore::DeleteKey("mid");
  SettingsStore::SetInt("mid", 2);  // back, at the end
  ASSERT_TRUE(SettingsStore::Save());

  std::vector<std::string> keys;
  for (const std::string& line : StringUtil::SplitLines(Read(file))) {
    const std::vector<std::string> fields = StringUtil::Split(line, '\t');
    // A record is type, key and value parted by tabs. The header and the end line have no tab, so
    // they give one field and drop out here.
    if (fields.size() == 3) keys.push_back(fields[1]);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "beta", "mid"}));
}

TEST_F(SettingsStoreTest, ACrashBeforeTheRenameLeavesTheOldFileWhole) {
  ASSERT_TRUE(SettingsStore::Open(file));
  SettingsStore::SetString("PlayerName", "old");
  SettingsStore::SetInt("Level", 4);
  ASSERT_TRUE(SettingsStore::Save());
  EXPECT_FALSE(fs::exists(folder / "prefs.txt.tmp"));
  SettingsStore::Close();

  // The next save got as far as a whole temporary file, or only part of one, then stopped.
  for (const std::string& temporary :
       {std::string("hedgerow-settings 1\ns\tPlayerName\tnew\nend\n"), std::string("hedgerow-sett")}) {
    // Open must read only prefs.txt: a temporary file is ignored even when it is complete and
    // holds a newer name.
    Write(folder / "prefs.txt.tmp", temporary);
    ASSERT_TRUE(SettingsStore::Open(file));
    EXPECT_EQ(SettingsStore::GetString("PlayerName"), "old");
    EXPECT_EQ(SettingsStore::GetInt("Level"), 4);
    SettingsStore::Close();
  }

  ASSERT_TRUE(SettingsStore::Open(file));
  SettingsStore::SetString("PlayerName", "newer");
  // Whatever the loop left behind, this save must succeed and leave no temporary file.
  ASSERT_TRUE(SettingsStore::SaveIfDirty());
  EXPECT_FALSE(fs::exists(folder / "prefs.txt.tmp"));
  SettingsStore::Close();
  ASSERT_TRUE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetString("PlayerName"), "newer");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsStoreTest, ACutOffFileIsReadAsFarAsItsWholeRecords) {
  ASSERT_TRUE(SettingsStore::Open(file));
  const std::vector<std::string> keys = {"first", "second", "third\nline", "fourth"};
  // Keys and values contain a line feed, a backslash and a CR. They are escaped on saving, so a
  // record is always one line, which the count of line feeds below depends on.
  for (const std::string& key : keys) SettingsStore::SetString(key, key + " value\\with escapes\r");
  SettingsStore::Close();
  const std::string whole = Read(file);
  const size_t headerBytes = whole.find('\n') + 1;

  // Tries every shorter prefix, from an empty file to one that lacks only its last byte. Each must
  // make Open return false with exactly one warning.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const std::string part = whole.substr(0, cut);
    Write(file, part);
    warnings.clear();
    EXPECT_FALSE(SettingsStore::Open(file)) << cut;
    EXPECT_EQ(warnings.size(), 1u) << cut;
    const size_t wholeLines = static_cast<size_t>(std::count(part.begin(), part.end(), '\n'));
    for (size_t k = 0; k < keys.size(); ++k) {
      // With three line feeds in the part, the header and two records are whole: k = 0 needs 2 and
      // k = 1 needs 3, so both are present, while k = 2 needs 4 and is absent.
      const bool recordFits = wholeLines >= k + 2;  // the header, then one line a record
      EXPECT_EQ(SettingsStore::HasKey(keys[k]), recordFits) << "cut " << cut << " key " << k;
      if (recordFits) {
        EXPECT_EQ(SettingsStore::GetString(keys[k]), keys[k] + " value\\with escapes\r");
      }
    }
    SettingsStore::Close();
    // Without its whole header the file reads as nothing, so it is kept aside untouched.
    const fs::path kept = cut < headerBytes ? folder / "prefs.txt.bad" : file;
    EXPECT_EQ(Read(kept), part) << "reading alone must not rewrite the file, cut " << cut;
    // Removed so that a copy kept aside for one cut can't pass for the next one's.
    fs::remove(folder / "prefs.txt.bad");
  }
}

TEST_F(SettingsStoreTest, ABadRecordIsSkippedAndTheRestAreKept) {
  // Each case breaks one rule: an unknown type, text after a number, a float that is not finite or
  // out of range, an integer one above INT_MAX (2147483648), an unknown escape, a lone backslash
  // at the end, a missing tab, a type of two letters.
  const std::string cases[] = {
      "x\tkey\tvalue\n", "i\tkey\t12x\n", "f\tkey\tnan\n", "f\tkey\t1e999\n", "i\tkey\t2147483648\n",
      "s\tkey\tbad\\qescape\n", "s\tkey\ttrailing\\\n", "s\tno separator\n", "ss\tkey\tvalue\n"};
  for (const std::string& bad : cases) {
    Write(file, "hedgerow-settings 1\ni\tbefore\t1\n" + bad + "i\tafter\t2\nend\n");
    warnings.clear();
    EXPECT_FALSE(SettingsStore::Open(file)) << bad;
    EXPECT_EQ(SettingsStore::GetInt("before"), 1) << bad;
    EXPECT_FALSE(SettingsStore::HasKey("key")) << bad;
    EXPECT_EQ(SettingsStore::GetInt("after"), 2) << bad;
    ASSERT_EQ(warnings.size(), 1u) << bad;
    EXPECT_NE(warnings[0].find("bad record on line 3 skipped"), std::string::npos) << warnings[0];
    // A change is needed for Close to write the file again. The rewritten file no longer has the
    // bad record, so the next Open returns true.
    SettingsStore::SetInt("later", 3);
    SettingsStore::Close();

    // The next save keeps every good record.
    ASSERT_TRUE(SettingsStore::Open(file)) << bad;
    EXPECT_EQ(SettingsStore::GetInt("before"), 1) << bad;
    EXPECT_EQ(SettingsStore::GetInt("after"), 2) << bad;
    EXPECT_EQ(SettingsStore::GetInt("later"), 3) << bad;
    SettingsStore::Close();
  }
}

TEST_F(SettingsStoreTest, AFileWithCrlfLineEndsReadsLikeOneWithLf) {
  // Only the real CR LF pairs end lines. The note's \\r\\n is escaped text in the file, and must
  // come back as a CR and LF inside the value.
  Write(file, "hedgerow-settings 1\r\ns\tUsername\tAnnie\r\ni\tMaxNpc\t24\r\ns\tNote\tone\\r\\ntwo\r\nend\r\n");
  ASSERT_TRUE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetString("Username"), "Annie");
  EXPECT_EQ(SettingsStore::GetInt("MaxNpc"), 24);
  EXPECT_EQ(SettingsStore::GetString("Note"), "one\r\ntwo");
  EXPECT_TRUE(warnings.empty());
  SettingsStore::SetInt("MaxNpc", 32);
  SettingsStore::Close();
  ASSERT_TRUE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetString("Username"), "Annie") << "saved again with every setting";
  EXPECT_EQ(SettingsStore::GetInt("MaxNpc"), 32);
}

TEST_F(SettingsStoreTest, AFileThatCannotBeReadAtAllIsKeptAsideBeforeAnythingIsSaved) {
  // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string garbage(4096, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  Write(file, garbage);
  EXPECT_FALSE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetInt("anything", 5), 5);
  EXPECT_EQ(Read(folder / "prefs.txt.bad"), garbage);
  SettingsStore::SetInt("Level", 2);
  SettingsStore::Close();
  EXPECT_EQ(Read(folder / "prefs.txt.bad"), garbage) << "the new file goes in its place, not over it";
  ASSERT_TRUE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetInt("Level"), 2);
  SettingsStore::Close();

  Write(file, "hedgerow-settings 1\ni\tkept\t1\nend\n");
  // Growing the file pads it with zeros to 16777217 bytes, one over the limit. The valid record at
  // its start must not be read, and the copy kept aside replaces the earlier one.
  fs::resize_file(file, 16u * 1024u * 1024u + 1u);
  EXPECT_FALSE(SettingsStore::Open(file));
  EXPECT_FALSE(SettingsStore::HasKey("kept"));
  EXPECT_EQ(fs::file_size(folder / "prefs.txt.bad"), 16u * 1024u * 1024u + 1u);
  SettingsStore::Close();

  // A folder in the file's place is left where it is; nothing can be saved over it.
  EXPECT_FALSE(SettingsStore::Open(folder));
  SettingsStore::Close();
  EXPECT_TRUE(fs::is_directory(folder));
  // One warning for each failed Open: the garbage, the oversized file and the folder. The good
  // Open between them adds none.
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[0].find("not a settings file; kept aside as prefs.txt.bad"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("larger than 16 MiB; kept aside as prefs.txt.bad"), std::string::npos) << warnings[1];
}

TEST_F(SettingsStoreTest, EachPeerHasItsOwnStore) {
  ASSERT_TRUE(SettingsStore::Open(file));
  SettingsStore::SetString("PlayerName", "host");
  // The store belongs to the thread: this one starts empty although the main thread has a file
  // open, and it must open and close its own.
  std::thread client([this] {
    EXPECT_FALSE(SettingsStore::HasKey("PlayerName"));
    ASSERT_TRUE(SettingsStore::Open(folder / "client.txt"));
    SettingsStore::SetString("PlayerName", "client");
    SettingsStore::Close();
  });
  // Waits until client.txt is completely written before the main thread opens it below.
  client.join();
  EXPECT_EQ(SettingsStore::GetString("PlayerName"), "host");
  SettingsStore::Close();
  ASSERT_TRUE(SettingsStore::Open(folder / "client.txt"));
  EXPECT_EQ(SettingsStore::GetString("PlayerName"), "client");
}

TEST_F(SettingsStoreTest, AStoreTooLargeToReadBackIsNotSavedOverTheOldFile) {
  ASSERT_TRUE(SettingsStore::Open(file));
  SettingsStore::SetInt("Level", 4);
  ASSERT_TRUE(SettingsStore::Save());
  // The value alone is 16 MiB, so with the header and its own key the file would pass the limit.
  // Save must refuse and leave the old file alone.
  SettingsStore::SetString("Huge", std::string(16u * 1024u * 1024u, 'x'));
  EXPECT_FALSE(SettingsStore::Save());
  EXPECT_EQ(warnings.size(), 1u);
  // Brings the store back under the limit, so the Close that follows has nothing too large to
  // write.
  SettingsStore::DeleteKey("Huge");
  SettingsStore::Close();
  ASSERT_TRUE(SettingsStore::Open(file));
  EXPECT_EQ(SettingsStore::GetInt("Level"), 4);
}
