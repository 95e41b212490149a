// The HUD layout editor of the shipped menu, dragged with the pointer; and the layout text.
#include <gtest/gtest.h>

#include "engine/core/NumberText.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StringUtil.h"
#include "engine/ui/Text.h"
#include "frontend/HudLayout.h"
#include "tests/support/ShippedMenu.h"

namespace {
TEST(HudLayout, WritesOneLineAButtonAndReadsItBack) {
  const std::vector<HudLayout::Place> places = {{"Shoot", {310.2f, -120.f, 0.f}}, {"Jump", {-0.04f, 5.25f, 1.f}}};
  const std::string text = HudLayout::Write(places);
  // Numbers are written with one decimal, so reading back is not exact: 5.25 returns as 5.2, and
  // -0.04 becomes 0.0 without a minus sign.
  EXPECT_EQ(text, "Shoot:310.2, -120.0, 0.0\nJump:0.0, 5.2, 1.0");
  const std::vector<HudLayout::Place> read = HudLayout::Read(text);
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].name, "Shoot");
  EXPECT_EQ(read[0].position, Vector3(310.2f, -120.f, 0.f));
  EXPECT_EQ(read[1].position, Vector3(0.f, 5.2f, 1.f));
}

TEST(HudLayout, ALayoutOfOneLineIsNotLoadedAndUnreadableLinesAreSkipped) {
  EXPECT_TRUE(HudLayout::Read("Shoot:1.0, 2.0, 3.0").empty());
  EXPECT_TRUE(HudLayout::Read("").empty());
  const std::vector<HudLayout::Place> read =
      HudLayout::Read("no colon here\nAim:1, 2\nJump:x, 2, 3\nShoot: 4.5 ,-6 , 7, 9\nCrouch:nan, 1, 1\n");
  // Aim has two numbers, Jump starts with a letter and Crouch with nan, so they are skipped. Shoot
  // is kept with its spaces trimmed and its fourth number ignored. The one-line rule counts lines
  // of text, not readable ones.
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "Shoot");
  EXPECT_EQ(read[0].position, Vector3(4.5f, -6.f, 7.f));
}

struct HudEditor : ShippedMenu {
  MenuControl* menu = nullptr;
  void SetUp() override {
    ShippedMenu::SetUp();
    menu = &OpenMenu();
    Open("HUD LAYOUT Button");
  }
  // Find returns null for a button of the layout that is not shown, so ask only for buttons on
  // view.
  static Vector3 Place(const char* button) { return Object::Find(button)->transform().localPosition(); }
  // Presses at `from` and moves the pointer by `by` in `steps` frames, then lets go.
  void Drag(Vector2 from, Vector2 by, int steps) {
    // A frame runs after each change of input, so the menu sees the pointer arrive, press, move
    // and release separately.
    input.MoveMouseTo(from);
    Step();
    input.PressMouseButton(0);
    Step();
    for (int i = 1; i <= steps; ++i) {
      input.MoveMouseTo(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
      Step();
    }
    input.ReleaseMouseButton(0);
    Step();
  }
};

TEST_F(HudEditor, ADraggedButtonIsSavedResetAndLoadedAgain) {
  const Vector3 home = Place("Shoot");
  // Positions are in units of a screen 720 high while the pointer moves in pixels. At a height of
  // 1080 the factor is 1.5, and a drag of 150 pixels moves the button by 100.
  const float scale = static_cast<float>(Screen::height) / 720.f;
  Drag(PointOn("Shoot"), Vector2(-100.f, 40.f) * scale, 5);
  const Vector3 moved = Place("Shoot");
  EXPECT_NEAR(moved.x, home.x - 100.f, 0.5f);
  EXPECT_NEAR(moved.y, home.y + 40.f, 0.5f);

  Drag({Screen::width * 0.5f, Screen::height * 0.55f}, {200.f, 0.f}, 4);
  EXPECT_EQ(Place("Shoot"), moved) << "a press on an empty spot moves nothing";

  Click("SAVE Button");
  const std::string saved = SettingsStore::GetString("CustomHUDData");
  EXPECT_EQ(StringUtil::Split(saved, '\n').size(), menu->allButtons.size());
  // Relies on Shoot being the first button written.
  EXPECT_TRUE(StringUtil::StartsWith(saved, "Shoot:" + NumberText::Fixed(moved.x, 1) + ", "));
  Click("RESET Button");
  EXPECT_EQ(Place("Shoot"), home);
  Click("LOAD Button");
  // Half of the last saved decimal is the most that rounding can take away.
  EXPECT_NEAR(Place("Shoot").x, moved.x, 0.05f);
  EXPECT_NEAR(Place("Shoot").y, moved.y, 0.05f);

  SettingsStore::SetString("CustomHUDData", "Shoot:0.0, 0.0, 0.0");
  Click("LOAD Button");
  EXPECT_NEAR(Place("Shoot").x, moved.x, 0.05f) << "a layout of one line is not loaded";
}

TEST_F(HudEditor, ADragStopsAtTheScreensEdgeAndSwapShowsTheOtherLayout) {
  // Thirty steps of 10 pixels. The check for reaching the edge allows a gap of 12, slightly more
  // than one step.
  Drag(PointOn("Scoreboard"), {300.f, 300.f}, 30);
  for (const Vector2& corner : RectTransform::Of(*Object::Find("Scoreboard")).GetScreenCorners()) {
    EXPECT_LT(corner.x, static_cast<float>(Screen::width));
    EXPECT_LT(corner.y, static_cast<float>(Screen::height));
  }
  EXPECT_GT(RectTransform::Of(*Object::Find("Scoreboard")).GetScreenCorners()[2].x, Screen::width - 12.f)
      << "it went as far as the edge allowed";

  Click("SWAP Button");
  // The label names the layout the next swap would bring, not the one on view.
  EXPECT_EQ(menu->controlsHudTypeStat->text, "PLAYER");
  EXPECT_EQ(Object::Find("Shoot"), nullptr);
  EXPECT_NE(Object::Find("Vehicle_Shoot"), nullptr);
  Click("SWAP Button");
  EXPECT_EQ(menu->controlsHudTypeStat->text, "VEHICLE");
  EXPECT_NE(Object::Find("Shoot"), nullptr);
}
}  // namespace
