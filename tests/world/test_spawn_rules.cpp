/*
 * Checks how a name from a map file becomes a template and a unique object name. A trailing id is
 * split off, the rest is looked up among the placeable templates, and the id is either kept or
 * replaced from a running counter that the caller passes in and gets back. The edge cases guard
 * that counter against going backwards or overflowing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Templates.h"
#include "world/SpawnRules.h"

namespace {
TEST(SpawnRules, ANamesTemplateIsItsNameLessATrailingId) {
  struct Case {
    const char* name;
    const char* base;
  } cases[] = {
      {"Tree_A_12", "Tree_A"},
      {"Tree_A", "Tree_A"},
      {"Vehicle_Wreck_A", "Vehicle_Wreck_A"},
      {"Foo12", "Foo12"},
      {"Tree_A_", "Tree_A_"},
      {"Tree_1a2", "Tree"},
      {"_5", ""},
      {"", ""},
  };
  // Only the part after the last underscore can be dropped, and only if the name ends in a digit.
  // "_5" therefore leaves an empty name.
  for (const auto& c : cases) EXPECT_EQ(SpawnRules::BaseName(c.name), c.base) << c.name;
}

TEST(SpawnRules, APlacedObjectKeepsItsFileIdOrTakesTheNextOne) {
  const int top = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    int spawnedId;
    bool duplicate;
    SpawnRules::Naming result;
  } cases[] = {
      {"Tree_A_12", 3, false, {"Tree_A_12", 12}},
      {"Tree_A_12", 20, false, {"Tree_A_12", 20}},
      {"Tree_A", 12, false, {"Tree_A_13", 13}},
      {"Tree_A_007", 0, false, {"Tree_A_7", 7}},
      {"Tree_A_13", 20, true, {"Tree_A_21", 21}},
      {"Tree_A_-5", 5, false, {"Tree_A_6", 6}},
      {"Tree_A_+5", 5, false, {"Tree_A_6", 6}},
      {"Tree_A_99999999999", 5, false, {"Tree_A_6", 6}},
      // A huge id keeps its name but lifts the counter only so far that it cannot overflow.
      {"Tree_A_2147483647", 5, false, {"Tree_A_2147483647", SpawnRules::MAX_FILE_ID}},
      {"Tree_A", top, false, {"Tree_A_2147483647", top}},
  };
  // The counter becomes the larger of itself and the file's id: id 12 gives 12 after 3 but stays
  // 20 after 20. A duplicate ignores its own id and takes 21 after 20, and so does a name whose id
  // is signed or too large for an int, taking the next number.
  for (const auto& c : cases)
    EXPECT_EQ(SpawnRules::NameSpawned(c.name, SpawnRules::BaseName(c.name), c.spawnedId, c.duplicate), c.result)
        << c.name;

  // A name ending in a digit without "_" is its own template and still gets an id.
  EXPECT_EQ(SpawnRules::NameSpawned("Foo12", "Foo12", 0), (SpawnRules::Naming{"Foo12_1", 1}));
  EXPECT_EQ(SpawnRules::FileId("Tree_A_12"), 12);
  EXPECT_EQ(SpawnRules::FileId("Tree_A"), std::nullopt);
}

TEST(SpawnRules, ANameFromAFileOnlyEverReachesARegisteredPlaceableTemplate) {
  // The factories return null because only the lookup is tested; nothing is created.
  Templates::Register("Editor_Objects/Test_Crate", [] { return static_cast<Object*>(nullptr); });
  Templates::Register("Test_Bare", [] { return static_cast<Object*>(nullptr); });
  EXPECT_EQ(SpawnRules::PlaceableTemplate("Test_Crate"), "Editor_Objects/Test_Crate");
  // A registered template without the folder prefix stays out of reach, and so does a name that
  // brings its own prefix or still has its id.
  for (const char* name : {"Test_Bare", "Editor_Objects/Test_Crate", "../Test_Crate", "", "Test_Crate_1"})
    EXPECT_EQ(SpawnRules::PlaceableTemplate(name), std::nullopt) << name;
}

// The limit is the vector's length, 5 included: (3, 4, 0) is exactly 5 and passes, (5, 0.1, 0) is
// just over. NaN fails every comparison, so the test must accept what is within the limit, not
// reject what is above it.
TEST(SpawnRules, OnlyDestructablesOfModestScaleAreListedAsBreakable) {
  EXPECT_TRUE(SpawnRules::ListsDestructable({2, 2, 2}));
  EXPECT_TRUE(SpawnRules::ListsDestructable({1, 1, 1}));
  EXPECT_TRUE(SpawnRules::ListsDestructable({3, 4, 0}));
  EXPECT_FALSE(SpawnRules::ListsDestructable({4, 4, 4}));
  EXPECT_FALSE(SpawnRules::ListsDestructable({5, 0.1f, 0}));
  EXPECT_FALSE(SpawnRules::ListsDestructable({NAN, 1, 1}));
}
}  // namespace
