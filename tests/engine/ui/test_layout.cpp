/*
 * Checks where rects end up on screen: canvas scaling, anchors, pivots and stretching, and the
 * placing of grid children. Expected values are screen pixels with the origin at the lower left,
 * so canvas units are multiplied by the scale factor. Screen sizes are static state, which the
 * fixture's constructor resets before each test that uses it. The last test is about pointer
 * events on a trigger.
 */
#include <cmath>

#include "UIFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"

namespace {
using LayoutTest = UIFixture;

TEST_F(LayoutTest, CornersOfARectUnderAScaledCanvasAreInScreenPixelsAndFollowTheScreen) {
  Screen::width = 1600;
  Screen::height = 900;
  Canvas* canvas = MakeCanvas("Canvas_Screen");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {800, 450};
  scaler->matchWidthOrHeight = 0.5f;
  // Both ratios are 2: 1600 / 800 and 900 / 450.
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  EXPECT_EQ(canvas->size(), Vector2(800, 450));

  // Anchored to the top right corner, 10 units in.
  Image* minimap = Make<Image>("Minimap", *canvas, Vector2::zero, {100, 50});
  RectTransform& rect = minimap->rectTransform();
  rect.SetAnchorMin({1, 1});
  rect.SetAnchorMax({1, 1});
  rect.SetPivot({1, 1});
  rect.SetAnchoredPosition({-10, -10});
  auto corners = rect.GetScreenCorners();
  // The pivot corner is at (790, 440) in canvas units, 10 in from (800, 450). Doubled, that is
  // (1580, 880), and the lower left is 200 x 100 pixels away from it.
  EXPECT_EQ(corners[0], Vector2(1380, 780));
  EXPECT_EQ(corners[2], Vector2(1580, 880));
  // The transform's position is the pivot, here the upper right corner, and not the rect's centre.
  EXPECT_EQ(minimap->transform().position(), Vector3(1580, 880, 0));

  // Moving the Transform moves the anchored position, as the HUD layout does.
  minimap->transform().SetLocalPosition({200, 100, 0});
  // A local position counts from the canvas centre, an anchored one from the anchor at (400, 225):
  // 200 - 400 = -200 and 100 - 225 = -125.
  EXPECT_EQ(rect.anchoredPosition(), Vector2(-200, -125));
  rect.SetAnchoredPosition({-10, -10});

  // A narrower screen: the canvas rescales and changes shape, and the rect keeps to its
  // corner, 10 units in.
  Screen::width = 1280;
  Step();
  // The width ratio is now 1280 / 800 = 1.6 and the height ratio still 2. Matching halfway takes
  // their geometric mean, about 1.79, not the average 1.8.
  const float scale = std::sqrt(1.6f * 2.f);
  EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-5f);
  corners = rect.GetScreenCorners();
  EXPECT_NEAR(corners[2].x, 1280 - 10 * scale, 1e-3f);
  EXPECT_NEAR(corners[2].y, 900 - 10 * scale, 1e-3f);
  EXPECT_NEAR(minimap->transform().position().x, 1280 - 10 * scale, 1e-3f);
  // 110 units are the margin of 10 plus the width of 100.
  EXPECT_NEAR(corners[0].x, 1280 - 110 * scale, 1e-3f);

  // Stretched anchors size a child from its parent.
  Image* fill = Make<Image>("Fill", *minimap, Vector2::zero, Vector2::zero);
  fill->rectTransform().SetAnchorMin({0, 0});
  fill->rectTransform().SetAnchorMax({0.5f, 1});
  fill->rectTransform().SetOffsetMin({2, 2});
  fill->rectTransform().SetOffsetMax({-2, -2});
  // Half the parent's width is 50, less 2 on either side; the full height of 50 loses 4 too.
  // Widening the parent to 200 gives 100 - 4 = 96 with no change to the child.
  EXPECT_EQ(fill->rectTransform().rect().size(), Vector2(46, 46));
  rect.SetSizeDelta({200, 50});
  EXPECT_EQ(fill->rectTransform().rect().size(), Vector2(96, 46));
}

// For a 1600 x 300 screen the width ratio is 2 and the height ratio 0.5. Expand takes the smaller,
// Shrink the larger, and a match of 0.5 gives sqrt(2 * 0.5) = 1. ScaleFor is given the size, so no
// engine or canvas is needed.
TEST(CanvasScalerTest, TheScaleFactorFollowsTheMatchMode) {
  CanvasScaler scaler;
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler.referenceResolution = {800, 600};
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;
  };
  for (const Case& c : {Case{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.f, 2.f},
                        Case{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.f, 0.5f},
                        Case{CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.f},
                        Case{CanvasScaler::ScreenMatchMode::Expand, 0.f, 0.5f},
                        Case{CanvasScaler::ScreenMatchMode::Shrink, 0.f, 2.f}}) {
    scaler.screenMatchMode = c.mode;
    scaler.matchWidthOrHeight = c.match;
    EXPECT_FLOAT_EQ(scaler.ScaleFor({1600, 300}), c.scale);
  }
}
TEST_F(LayoutTest, AGridPlacesItsShownChildrenRowByRowInSiblingOrder) {
  Canvas* canvas = MakeCanvas("Canvas_Cards");
  auto* grid = Make<GridLayoutGroup>("Cards", *canvas, Vector2::zero, {400, 300});
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->padding = {4, 6};
  grid->columns = 3;
  std::vector<Image*> cards;
  for (int i = 0; i < 5; ++i) cards.push_back(Make<Image>("Card " + std::to_string(i), *grid, Vector2::zero, {1, 1}));
  // A hidden card takes no cell, and the last card is moved to the front, so the order becomes 4,
  // 0, 2 and then 3 on the second row.
  cards[1]->gameObject().SetActive(false);
  cards[4]->transform().SetAsFirstSibling();
  Step();
  // The grid's upper left corner is at (440, 510) on a 1280 x 720 screen.
  const std::pair<int, Vector2> expected[] = {{4, {444, 454}}, {0, {554, 454}}, {2, {664, 454}}, {3, {444, 399}}};
  for (const auto& [card, lowerLeft] : expected) {
    EXPECT_EQ(cards[card]->rectTransform().GetScreenCorners()[0], lowerLeft) << card;
    // The grid replaces the 1 x 1 size the cards were made with.
    EXPECT_EQ(cards[card]->rectTransform().sizeDelta(), Vector2(100, 50));
  }
}

TEST_F(LayoutTest, ATriggerHearsThePressAndTheLetGo) {
  Canvas* canvas = MakeCanvas("Canvas_Pad");
  auto* arrow = Make<Image>("Arrow", *canvas, Vector2::zero, {80, 80});
  auto* trigger = arrow->gameObject().AddComponent<EventTrigger>();
  std::vector<std::string> heard;
  trigger->onPointerDown.AddListener([&] { heard.push_back("down"); });
  trigger->onPointerUp.AddListener([&] { heard.push_back("up"); });
  input.MoveMouseTo({640, 360});
  input.PressMouseButton(0);
  Step();
  EXPECT_EQ(heard, std::vector<std::string>{"down"});
  // Well outside the arrow, which spans 600 to 680 across. The release still goes to the object
  // that was pressed, so a held control cannot get stuck.
  input.MoveMouseTo({100, 100});
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "up"})) << "let go anywhere";
}
}  // namespace
