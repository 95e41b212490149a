// The editor's rules over plain values.
#include <gtest/gtest.h>

#include "editor/EditorRules.h"
#include "match/GameUtility.h"

namespace {
using EditMode = KorvEditor::EditMode;
using TransformMode = KorvEditorController::TransformMode;

// Follows a click on a mode button through its rules: the text is parsed to a mode, the current
// mode turns that into the next one, and the buttons are coloured to match. Choosing the active
// mode ends it, and "none" leads to none from either mode tried here.
TEST(EditorRules, ChoosingAModeTogglesItAndOnlyModeNamesCount) {
  struct Case {
    EditMode current;
    const char* chosen;
    EditMode next;
  };
  const Case cases[] = {
      {EditMode::none, "sculpt", EditMode::sculpt}, {EditMode::sculpt, "sculpt", EditMode::none},
      {EditMode::sculpt, "paint", EditMode::paint}, {EditMode::logic, "logic", EditMode::none},
      {EditMode::logic, "none", EditMode::none},    {EditMode::none, "none", EditMode::none},
  };
  for (const Case& c : cases) {
    const auto parsed = EditorRules::ParseEditMode(c.chosen);
    ASSERT_TRUE(parsed) << c.chosen;
    EXPECT_EQ(EditorRules::NextEditMode(c.current, *parsed), c.next) << c.chosen;
  }
  // A mode is matched by its whole name and exact case. Longer words, numbers and the empty text
  // give no value and not a default mode.
  for (const char* text : {"", "Logic", "sculpting", "3"}) EXPECT_FALSE(EditorRules::ParseEditMode(text)) << text;

  const Color grey{0.5f, 0.5f, 0.5f, 1.f};
  EXPECT_EQ(EditorRules::ModeButtonColor("Button_paint", "paint", EditMode::paint), Color::white);
  EXPECT_EQ(EditorRules::ModeButtonColor("Button_sculpt", "paint", EditMode::paint), grey);
  EXPECT_EQ(EditorRules::ModeButtonColor("Button_sculpt", "paint", EditMode::none), Color::white)
      << "back to free viewing every button is white";
}

// The speed depends on the length of the stick vector, not on either axis alone. At full length it
// climbs by 0.5 a second up to 25; otherwise it moves toward the crawl at 10 a second, from below
// as well as from above.
TEST(EditorRules, TheFlySpeedRampsUpAtFullDeflectionAndDropsBackOtherwise) {
  float speed = 0.f;
  speed = EditorRules::FlySpeed(speed, 0.f, 0.f, 1.f / 60.f);
  EXPECT_FLOAT_EQ(speed, 10.f / 60.f) << "from rest toward the crawl at 10 a second";
  speed = 0.25f;
  // The stick (0.6, 0.8) has length 1 though neither axis is full. Sixty frames add 60 * 0.5 / 60
  // = 0.5 to 0.25.
  for (int frame = 0; frame < 60; ++frame) speed = EditorRules::FlySpeed(speed, 0.6f, 0.8f, 1.f / 60.f);
  EXPECT_NEAR(speed, 0.75f, 1e-4f) << "a full stick adds 0.5 a second";
  EXPECT_FLOAT_EQ(EditorRules::FlySpeed(24.99f, 1.f, 1.f, 1.f), 25.f) << "never past the top";
  // The stick (0.5, 0.5) is only about 0.71 long, so the speed falls from 1 to about 0.83.
  EXPECT_FLOAT_EQ(EditorRules::FlySpeed(1.f, 0.5f, 0.5f, 1.f / 60.f), 1.f - 10.f / 60.f) << "a half stick eases off";
  speed = 25.f;
  int frames = 0;
  // From 25 down to the crawl of 0.25 at 1/6 a frame takes 24.75 * 6 = 148.5 frames, so the crawl
  // is reached in the 149th.
  while (speed > EditorRules::FLY_SPEED_MIN) {
    speed = EditorRules::FlySpeed(speed, 0.f, 0.f, 1.f / 60.f);
    ++frames;
  }
  EXPECT_EQ(frames, 149) << "back to the crawl within about 2.5 s";
}

TEST(EditorRules, SpawnSpotMarkersStandWhereTheSpawnRuleDrawsFrom) {
  // The offsets equal k * scale / 5 rounded to the nearest ten. At scale 20, k = 4 gives 16 and so
  // 20, while k = 1 gives 4 and so 0; small bases therefore have several markers on one spot.
  const std::pair<float, std::vector<float>> cases[] = {
      {50.f, {50, 40, 30, 20, 10, 0, -10, -20, -30, -40, -50}},
      {20.f, {20, 20, 10, 10, 0, 0, 0, -10, -10, -20, -20}},
  };
  for (const auto& [scale, offsets] : cases)
    for (int k = 5, i = 0; k >= -5; --k, ++i) EXPECT_EQ(GameUtility::SpawnOffset(k, scale), offsets[i]) << scale << " " << k;
}

TEST(EditorRules, MarkersGrowOnTallScreens) {
  // Each row holds the screen height, the base marker scale and the spot marker scale. The base
  // scale is flat at both ends, 0.75 up to 720 and 2.25 from 2560, while the spot scale already
  // reaches its top of 2 at 1280.
  const std::tuple<int, float, float> cases[] = {
      {400, 0.75f, 0.5f}, {720, 0.75f, 1.f}, {1280, 1.25f, 2.f}, {2560, 2.25f, 2.f}, {4000, 2.25f, 2.f}};
  for (const auto& [height, base, spot] : cases) {
    EXPECT_EQ(EditorRules::TeamBaseMarkerScale(height), base) << height;
    EXPECT_EQ(EditorRules::SpawnSpotMarkerScale(height), spot) << height;
  }
  // The base's rotation comes first and the view's second. The angle is not wrapped, so a full
  // turn is 360 and not 0.
  EXPECT_NEAR(EditorRules::TeamBaseIndicatorAngle(Quaternion::Euler(0.f, 90.f, 0.f), Quaternion::identity), 360.f, 1e-3f)
      << "a base turned a quarter right points a quarter left of up, plus the bar's own quarter";
  EXPECT_NEAR(EditorRules::TeamBaseIndicatorAngle(Quaternion::Euler(0.f, 90.f, 0.f), Quaternion::Euler(0.f, 90.f, 0.f)),
              90.f, 1e-3f)
      << "seen along its own heading the bar stands upright";
}

TEST(EditorRules, TheStatusTextsWriteOneDecimal) {
  // -2.25 is an exact half and goes to the even digit, giving -2.2. Rounding comes last, so 359.96
  // shows as 360.0 and does not wrap to 0.
  EXPECT_EQ(EditorRules::SelectionStatus({10.f, -2.25f, 0.04f}, {0.f, 90.f, 359.96f}, {1.f, 1.f, 2.5f}),
            "POS 10.0, -2.2, 0.0\nROT 0.0, 90.0, 360.0\nSCL 1.0, 1.0, 2.5");
  // A small negative value that rounds to zero loses its sign: -0.01 is written 0.0, not -0.0.
  EXPECT_EQ(EditorRules::CameraStatus({-0.01f, 70.f, -240.f}, {16.3f, 0.f, 0.f}), "POS 0.0, 70.0, -240.0\nROT 16.3, 0.0, 0.0");
}

TEST(EditorRules, ThePrecisionCyclesThroughItsStepsWithItsLabel) {
  // Lists the successors of 0.1, ending back at 0.1. Each result is fed into the next call and
  // compared exactly, so the steps must be the very constants. Only 0.01 needs a second decimal in
  // its label.
  const std::pair<float, const char*> cycle[] = {{0.5f, "PRECISION 0.5"}, {1.f, "PRECISION 1.0"}, {2.f, "PRECISION 2.0"},
                                                 {3.f, "PRECISION 3.0"},  {4.f, "PRECISION 4.0"}, {5.f, "PRECISION 5.0"},
                                                 {0.01f, "PRECISION 0.01"}, {0.1f, "PRECISION 0.1"}};
  float precision = 0.1f;
  for (const auto& [next, label] : cycle) {
    precision = EditorRules::NextPrecision(precision);
    EXPECT_EQ(precision, next);
    EXPECT_EQ(EditorRules::PrecisionLabel(precision), label);
  }
  EXPECT_EQ(EditorRules::NextPrecision(0.3f), 0.01f) << "a value off the cycle starts it over";
  // The stick moves at ten times the precision, held between 10 and 100: 5 gives 50, 0.01 would
  // give 0.1 and is raised to 10, and 20 would give 200 and is cut to 100.
  EXPECT_EQ(EditorRules::StickSpeed(5.f), 50.f);
  EXPECT_EQ(EditorRules::StickSpeed(0.01f), 10.f);
  EXPECT_EQ(EditorRules::StickSpeed(20.f), 100.f);
}

TEST(EditorRules, TheTransformToolsStepsAndTexts) {
  EXPECT_EQ(EditorRules::NextTransformMode(TransformMode::move), TransformMode::scale);
  EXPECT_EQ(EditorRules::NextTransformMode(TransformMode::scale), TransformMode::rotate);
  EXPECT_EQ(EditorRules::NextTransformMode(TransformMode::rotate), TransformMode::move);
  EXPECT_EQ(EditorRules::TransformModeName(TransformMode::scale), "SCALE");

  EXPECT_EQ(EditorRules::ParseTransformCommand("1,0,-1"), Vector3(1.f, 0.f, -1.f));
  EXPECT_EQ(EditorRules::ParseTransformCommand("0.5, 0, 0"), Vector3(0.5f, 0.f, 0.f));
  // A command needs exactly three finite numbers separated by commas. "nan" has a case of its own
  // because common number parsers accept it, and it would spoil a position for good.
  for (const char* bad : {"", "1,0", "1,0,0,0", "1,x,0", "1;0;0", "nan,0,0"})
    EXPECT_FALSE(EditorRules::ParseTransformCommand(bad)) << bad;

  EXPECT_EQ(EditorRules::SnapToMetres({2.5f, 3.5f, -1.5f}), Vector3(2.f, 4.f, -2.f)) << "halves go to even";
}

TEST(EditorRules, TypedMapNamesLoseTheCharactersAFolderCannotHold) {
  // Each forbidden character becomes one underscore, so the length stays the same; spaces and dots
  // are kept.
  EXPECT_EQ(EditorRules::CleanMapName("my/map?"), "my_map_");
  EXPECT_EQ(EditorRules::CleanMapName("a\\b|c<d>e*f\"g"), "a_b_c_d_e_f_g");
  EXPECT_EQ(EditorRules::CleanMapName("Hill 112 v2.1"), "Hill 112 v2.1");
  // The pulse swings between 0.5 and 1.5, starting at its low point and peaking half a period
  // later.
  EXPECT_FLOAT_EQ(EditorRules::MapCardPulse(0.f), 0.5f);
  EXPECT_FLOAT_EQ(EditorRules::MapCardPulse(2.f / 3.f), 1.5f);
  EXPECT_FLOAT_EQ(EditorRules::MapCardPulse(4.f / 3.f), 0.5f) << "a period of 4/3 s";
}
}  // namespace
