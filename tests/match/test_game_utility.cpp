/*
 * Checks the match helpers that turn values into text and back, read stored settings and compute
 * screen points, spawn offsets and nearest transforms. Most cases are plain calls compared with
 * literal results, so the numbers in the tables are the contract. Parsers return an empty result
 * for text they refuse. Tests that touch settings, the screen size or objects create an Engine
 * first, and within them the order of calls matters because they share stored state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "match/GameUtility.h"

namespace {
// A precision outside the supported range falls back to three decimals, as the cases with 7 and -1
// show; the sign of a number does not change its decimals.
TEST(VectorText, WritesTheDecimalsItsPrecisionAsks) {
  struct Case {
    Vector3 v;
    int precision;
    const char* text;
  } cases[] = {
      {{12, 0.4f, 3}, 0, "12, 0, 3"},
      {{1.5f, -2, 0.25f}, 2, "1.50, -2.00, 0.25"},
      {{1, 2, 3}, 1, "1.0, 2.0, 3.0"},
      {{0.1234f, 0, -7}, 7, "0.123, 0.000, -7.000"},
      {{0.1234f, 0, -7}, -1, "0.123, 0.000, -7.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(GameUtility::GetVectorString(c.v, c.precision), c.text);
}

TEST(VectorText, ReadsWithOrWithoutBlanksAndRefusesWhatIsNotThreeNumbers) {
  EXPECT_EQ(GameUtility::GetStringVector("1.5,2,3"), Vector3(1.5f, 2, 3));
  EXPECT_EQ(GameUtility::GetStringVector("1.5, 2, 3"), Vector3(1.5f, 2, 3));
  // Fields past the third are ignored, not refused.
  EXPECT_EQ(GameUtility::GetStringVector("1, 2, 3, 4"), Vector3(1, 2, 3));
  EXPECT_EQ(GameUtility::GetStringVector(" -0.5 ,1e2,0"), Vector3(-0.5f, 100, 0));
  // Beyond missing fields and letters, the list covers values a number parser may accept but a
  // position must not hold: nan, inf, and 1e999, which overflows a float.
  for (const char* bad : {"", "1,2", "1,,3", "a,b,c", "1,2,x", "nan,0,0", "1,inf,0", "1e999,0,0", "(1,2,3)"})
    EXPECT_FALSE(GameUtility::GetStringVector(bad)) << bad;
}

// Text without any comma counts as white, whereas text with a comma must give at least three
// finite numbers; alpha is 1 unless a fourth field sets it.
TEST(ColorText, ReadsWhiteWithoutACommaAndTheAlphaFromAFourthField) {
  EXPECT_EQ(GameUtility::GetStringColor("red"), Color(1, 1, 1, 1));
  EXPECT_EQ(GameUtility::GetStringColor("0.1,0.2,0.3"), Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(GameUtility::GetStringColor("0.1, 0.2, 0.3, 0.5"), Color(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_FALSE(GameUtility::GetStringColor("0.1,0.2"));
  EXPECT_FALSE(GameUtility::GetStringColor("0.1,nan,0.3"));
  // Written colours leave out the alpha and the blanks, so 0.1 does not appear in the text.
  EXPECT_EQ(GameUtility::GetColorRGBString(Color(1, 0.5f, 0.25f, 0.1f), 2), "1.00,0.50,0.25");
}

TEST(CleanString, DropsSeparatorsTagsAndControlCharactersThenTrims) {
  EXPECT_EQ(GameUtility::CleanString("  a<b>c/d|e*f  "), "abcdef");
  // Control characters are removed without a blank in their place, which joins "two" and "lines",
  // while the ordinary space inside the text stays.
  EXPECT_EQ(GameUtility::CleanString("two\nlines\r\tand\x01 bell"), "twolinesand bell");
  EXPECT_EQ(GameUtility::CleanString("Ünïcode"), "Ünïcode");
  EXPECT_EQ(GameUtility::UpperFirstChar("medic"), "Medic");
  EXPECT_EQ(GameUtility::UpperFirstChar(""), "");
}

TEST(DeathMessage, TheLastMatchingWordWins) {
  EXPECT_EQ(GameUtility::GetTheMessage("Bob", "world desync"), "Bob <i><color=grey>was desyned.</color></i>");
  EXPECT_EQ(GameUtility::GetTheMessage("Bob", "out of bounds"), "Bob <i><color=grey>tried to escape.</color></i>");
  EXPECT_EQ(GameUtility::GetTheMessage("Bob", "drowned"), "Bob <i><color=grey>drowned.</color></i>");
  // A reason without a known word is returned as it is, without the player's name in front.
  EXPECT_EQ(GameUtility::GetTheMessage("Bob", "something else"), "something else");
}

TEST(WeaponNames, KnownModelsHaveDisplayNamesAndOthersTheirNumber) {
  EXPECT_EQ(GameUtility::GetWeaponNiceName(0), "M1915");
  EXPECT_EQ(GameUtility::GetWeaponNiceName(3), "Karabiner 98k");
  EXPECT_EQ(GameUtility::GetWeaponNiceName(14), "MP-507");
  // Numbers past the named models and negative ones come back as digits, so no lookup runs outside
  // the names.
  EXPECT_EQ(GameUtility::GetWeaponNiceName(15), "15");
  EXPECT_EQ(GameUtility::GetWeaponNiceName(-2), "-2");
}

TEST(StoredSettings, GraphicsAmountResolutionAndPlayCharge) {
  Engine engine;
  EXPECT_EQ(GameUtility::GetGraphicsAmount(), GraphicsAmount::medium);
  // Slider values outside the known steps, here 4 and -1, read as low just like 0.
  for (int stored : {0, 4, -1}) {
    SettingsStore::SetInt("GraphicsSlider", stored);
    EXPECT_EQ(GameUtility::GetGraphicsAmount(), GraphicsAmount::low) << stored;
  }
  SettingsStore::SetInt("GraphicsSlider", 3);
  EXPECT_EQ(GameUtility::GetGraphicsAmount(), GraphicsAmount::ultra);

  Screen::width = 1999;
  Screen::height = 1001;
  // Results are cut, not rounded: 1999 * 0.75 = 1499.25 gives 1499 and 1001 * 0.75 = 750.75 gives
  // 750.
  GameUtility::SetResolutionPercent(75);
  EXPECT_EQ(Screen::width, 1499);
  EXPECT_EQ(Screen::height, 750);
  GameUtility::SetResolutionPercent(50);  // from the stored native size, not the reduced one
  EXPECT_EQ(Screen::width, 999);
  EXPECT_EQ(Screen::height, 500);

  EXPECT_EQ(GameUtility::PlayChargeBolt(), 10);
  EXPECT_EQ(SettingsStore::GetInt("PLAY_CHARGE"), 10);
  // The charge is held within 0 to 100, so 150 reads back as 100 and -3 as 0.
  GameUtility::SetPlayChargeBolt(150);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 100);
  GameUtility::SetPlayChargeBolt(-3);
  EXPECT_EQ(GameUtility::PlayChargeBolt(), 0);
}

TEST(ScreenRules, EdgeMarkersOverlayPointsAndCornerMagnitude) {
  Engine engine;
  EXPECT_EQ(GameUtility::EdgeMarkerPoint({-10, 300, 5}, 800, 600), Vector3(0, 300, 0));
  // A negative z means behind the camera: x is mirrored, 800 - 100 = 700, and y goes to a screen
  // edge, 0 for 300 and 600 for -900.
  EXPECT_EQ(GameUtility::EdgeMarkerPoint({100, 300, -5}, 800, 600), Vector3(700, 0, 0));
  EXPECT_EQ(GameUtility::EdgeMarkerPoint({100, -900, -5}, 800, 600), Vector3(700, 600, 0));
  // The overlay counts y from the other side, 600 - 200 = 400; a point behind the camera gets y =
  // 600 and keeps its x.
  EXPECT_EQ(GameUtility::OverlayPoint({100, 200, 3}, 800, 600), Vector3(100, 400, 0));
  EXPECT_EQ(GameUtility::OverlayPoint({100, 200, -3}, 800, 600), Vector3(100, 600, 0));
  Screen::width = 800;
  Screen::height = 600;
  EXPECT_FLOAT_EQ(GameUtility::ScreenCornerMagnitude(400, 300), 0.f);
  EXPECT_FLOAT_EQ(GameUtility::ScreenCornerMagnitude(0, 0), 1.f);
  // A screen without size must give 0 and not a division by zero.
  Screen::width = 0;
  Screen::height = 0;
  EXPECT_EQ(GameUtility::ScreenCornerMagnitude(10, 10), 0.f);
  // A camera looking straight down has no horizontal direction, so the input becomes zero; in the
  // next case the height part of the view direction is dropped and the input stays as it was.
  EXPECT_EQ(GameUtility::RelativeToCameraInput({1, 5, 0}, {0, -1, 0}), Vector3::zero);
  EXPECT_EQ(GameUtility::RelativeToCameraInput({1, 0, 1}, {0, 0.5f, 2}), Vector3(1, 0, 1));
}

TEST(SpawnSpot, OffsetsFollowTheBaseWidthInStepsOfTenMetres) {
  auto offsets = [](float scale) {
    std::vector<float> out;
    for (int k = -5; k <= 5; ++k) out.push_back(GameUtility::SpawnOffset(k, scale));
    return out;
  };
  EXPECT_EQ(offsets(5), std::vector<float>(11, 0.f));
  // A width of 30 gives 3 steps of 10 m, spread over k from -5 to 5: k = 4 gives 3 * 4 / 5 = 2.4,
  // rounded to 2, so 20 m.
  EXPECT_EQ(offsets(30), (std::vector<float>{-30, -20, -20, -10, -10, 0, 10, 10, 20, 20, 30}));
  EXPECT_EQ(offsets(50), (std::vector<float>{-50, -40, -30, -20, -10, 0, 10, 20, 30, 40, 50}));
  // Ties go to the even number: 2.5 becomes 2 and 3.5 becomes 4, and a width of 5 gives 0.5, which
  // becomes 0 and leaves the whole row above at 0.
  EXPECT_EQ(GameUtility::SpawnOffset(5, 25), 20.f);  // 25 / 10 rounds to 2
  EXPECT_EQ(GameUtility::SpawnOffset(5, 35), 40.f);  // 35 / 10 rounds to 4
}

TEST(ClosestTransform, NothingForNoneAndTheFirstAmongEquals) {
  Engine engine;
  EXPECT_EQ(GameUtility::GetClosestTransform({0, 0, 0}, {}), nullptr);
  Transform& a = Object::Create("a")->transform();
  Transform& b = Object::Create("b")->transform();
  Transform& c = Object::Create("c")->transform();
  a.SetPosition({1, 0, 0});
  b.SetPosition({-1, 0, 0});
  c.SetPosition({5, 0, 0});
  // Both a and b lie 1 m away; a wins because it stands earlier in the list, although c comes
  // first.
  EXPECT_EQ(GameUtility::GetClosestTransform({0, 0, 0}, {&c, &a, &b}), &a);
  RandomSource random;
  random.InitState(7);
  const Vector3 jitter = GameUtility::GetJitterVector({2, 0, 2}, random);
  EXPECT_LE(std::abs(jitter.x), 2.f);
  EXPECT_EQ(jitter.y, 0.f);
}
}  // namespace
