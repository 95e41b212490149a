/*
 * Checks what graphics hand to a renderer, without drawing: the outline an image covers, the
 * styled runs a text splits into, and the ordered draw list with its colours, clips and corners.
 * Most image and text checks call the component or RichText directly. The draw list is read from
 * UISystem, which combines canvas order, hierarchy, groups and masks.
 */
#include <cmath>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {
using GraphicsTest = UIFixture;

// Compares point by point, so the starting corner and the winding matter as well as the area. The
// size check comes first because the loop indexes both lists. ASSERT_EQ leaves only this helper,
// and the calling test goes on.
void ExpectShape(const std::vector<Vector2>& shape, const std::vector<Vector2>& expected) {
  ASSERT_EQ(shape.size(), expected.size());
  for (size_t i = 0; i < shape.size(); ++i)
    EXPECT_TRUE((shape[i] - expected[i]).magnitude() < 1e-3f) << i << ": " << shape[i] << " vs " << expected[i];
}

// The image's settings carry over from one check to the next, so each shape depends on the fields
// set before it and the steps cannot be reordered freely.
TEST_F(GraphicsTest, AFilledImageKeepsItsFillAmountWithinOneAndDrawsThatShareOfItself) {
  Canvas* canvas = MakeCanvas("HUD");
  Image* health = Make<Image>("Health", *canvas, Vector2::zero, {200, 20});
  health->type = Image::Type::Filled;
  // Pairs of the amount set and the amount read back. Values outside 0 to 1 are clamped, infinity
  // included, and NaN reads as 0.
  for (const auto& [set, read] : std::vector<std::pair<float, float>>{
           {0.25f, 0.25f}, {1.5f, 1.f}, {-2.f, 0.f}, {NAN, 0.f}, {200.f / 200.f, 1.f}, {INFINITY, 1.f}}) {
    health->SetFillAmount(set);
    EXPECT_EQ(health->fillAmount(), read) << set;
  }

  const Rect bar(0, 0, 200, 20);
  health->SetFillAmount(0.25f);
  health->fillMethod = Image::FillMethod::Horizontal;
  ExpectShape(health->DrawnShape(bar), {{0, 0}, {0, 20}, {50, 20}, {50, 0}});
  // Origin 1 fills from the far side: a quarter of 200 is 50, so the bar covers x from 150 to 200.
  // It is still 1 for the vertical fill, which takes the top 5 of 20.
  health->fillOrigin = 1;
  ExpectShape(health->DrawnShape(bar), {{150, 0}, {150, 20}, {200, 20}, {200, 0}});
  health->fillMethod = Image::FillMethod::Vertical;
  ExpectShape(health->DrawnShape(bar), {{0, 15}, {0, 20}, {200, 20}, {200, 15}});

  // A quarter swept clockwise from the bottom of a square: the bottom-left quarter.
  const Rect square(0, 0, 100, 100);
  health->fillMethod = Image::FillMethod::Radial360;
  health->fillOrigin = 0;
  ExpectShape(health->DrawnShape(square), {{50, 50}, {50, 0}, {0, 0}, {0, 50}});
  health->fillClockwise = false;
  ExpectShape(health->DrawnShape(square), {{50, 50}, {50, 0}, {100, 0}, {100, 50}});
  // The sweep now turns around the middle of the bottom edge. Half of 180 degrees, clockwise from
  // the left, covers the left half.
  health->fillMethod = Image::FillMethod::Radial180;
  health->fillClockwise = true;
  health->SetFillAmount(0.5f);
  ExpectShape(health->DrawnShape(square), {{50, 0}, {0, 0}, {0, 100}, {50, 100}});
  health->fillMethod = Image::FillMethod::Radial90;
  health->SetFillAmount(1.f);
  ExpectShape(health->DrawnShape(square), {{0, 0}, {0, 100}, {100, 100}, {100, 0}});

  // An empty fill gives no points at all, not a shape of zero area. A simple image ignores the
  // amount and is drawn whole, though it is still 0.
  health->SetFillAmount(0.f);
  EXPECT_TRUE(health->DrawnShape(square).empty());
  health->type = Image::Type::Simple;
  ExpectShape(health->DrawnShape(square), {{0, 0}, {0, 100}, {100, 100}, {100, 0}});
}

// The text keeps its tags as written. Styling exists only in the runs Parse returns, where a style
// that was not set is an empty optional.
TEST_F(GraphicsTest, RichTextIsKeptVerbatimInATextAndReadAsStyledRuns) {
  Canvas* canvas = MakeCanvas("HUD");
  Text* ammo = Make<Text>("Ammo", *canvas, Vector2::zero, {160, 40});
  const std::string written = "<size=16>30</size>\n<color=#A5A5A5>90</color>";
  ammo->text = written;
  EXPECT_EQ(ammo->text, written);
  EXPECT_EQ(RichText::StripTags(ammo->text), "30\n90");

  const auto runs = RichText::Parse(ammo->text);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "30");
  EXPECT_EQ(runs[0].size, 16);
  EXPECT_EQ(runs[1].text, "\n");
  EXPECT_FALSE(runs[1].size.has_value());
  EXPECT_EQ(runs[2].text, "90");
  EXPECT_EQ(*runs[2].color, Color(165 / 255.f, 165 / 255.f, 165 / 255.f, 1.f));

  const auto nested = RichText::Parse("Ann <i><color=grey>tried to <b>escape</b>.</color></i>");
  // The runs are "Ann ", "tried to ", "escape" and ".". A new one begins wherever the style
  // changes, and an inner run keeps the styles of the tags around it.
  ASSERT_EQ(nested.size(), 4u);
  EXPECT_EQ(nested[1].text, "tried to ");
  EXPECT_TRUE(nested[1].italic);
  EXPECT_EQ(*nested[1].color, Color(0.5019608f, 0.5019608f, 0.5019608f, 1.f));
  EXPECT_TRUE(nested[2].bold && nested[2].italic);
  EXPECT_EQ(nested[3].text, ".");
  EXPECT_FALSE(nested[3].bold);

  // What is not a well-formed, closed tag of ours is text as written.
  for (const auto& [text, plain] : std::vector<std::pair<std::string, std::string>>{
           {"<b>never closed", "<b>never closed"},
           {"closed </b> only", "closed </b> only"},
           {"a < b > c", "a < b > c"},
           {"<color=nope>x</color>", "<color=nope>x</color>"},
           {"<size=big>x</size>", "<size=big>x</size>"},
           {"<u>x</u>", "<u>x</u>"},
           {"<<b>x</b>", "<x"},
           {"<color=orange>Victory</color>", "Victory"},
           {"<color=#f00c>x</color>", "x"},
       })
    EXPECT_EQ(RichText::StripTags(text), plain) << text;
  // The two last digits are alpha: hex 80 is 128 of 255. In the short form one digit stands for a
  // channel, so c is 12 / 15 = 0.8. Five digits fit neither form.
  EXPECT_EQ(*RichText::ParseColor("#ff000080"), Color(1, 0, 0, 128 / 255.f));
  EXPECT_EQ(*RichText::ParseColor("#f00c"), Color(1, 0, 0, 0.8f));
  EXPECT_EQ(RichText::ParseColor("#12345"), std::nullopt);
}

// Text from outside is put between the label's own tags. Whatever tags it contains, even a closing
// noparse, must show as written and must not style anything or swallow the tags after it.
TEST_F(GraphicsTest, EscapedTextReadsAsWrittenInsideStyledText) {
  for (const std::string outside : {"<color=red>Free</color> <b>ammo</b>", "</noparse><size=90>big</size>",
                                    "a </noparse></noparse> b", "<noparse>", "", "plain"}) {
    const std::string shown = "<i>" + RichText::Escape(outside) + "</i> <color=green>12ms</color>";
    EXPECT_EQ(RichText::StripTags(shown), outside + " 12ms") << outside;
    const auto runs = RichText::Parse(shown);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(*runs.back().color, Color(0.f, 128 / 255.f, 0.f, 1.f)) << "the label's own tags still count";
    for (const RichTextRun& run : runs) {
      // Looks only at a run that holds the whole outside text. Italic is left out of the check
      // because the label's own tag around it sets that.
      if (run.text != outside) continue;
      EXPECT_FALSE(run.color || run.size || run.bold) << outside;
    }
  }
  EXPECT_EQ(RichText::StripTags("<noparse>never closed"), "<noparse>never closed");
}

// The top canvas is created first, so the list has to follow sorting order. Within a canvas a
// parent comes before its children, and those before the parent's next sibling. The inactive image
// is left out.
TEST_F(GraphicsTest, TheDrawListOrdersCanvasesAndHierarchyAndCarriesGroupAlphaAndClipping) {
  Canvas* top = MakeCanvas("Top", 2);
  Canvas* bottom = MakeCanvas("Bottom", 1);
  Image* panel = Make<Image>("Panel", *bottom, Vector2::zero, {400, 400});
  Image* child = Make<Image>("Child", *panel, {0, 150}, {100, 200});
  Image* sibling = Make<Image>("Sibling", *bottom, Vector2::zero, {10, 10});
  Image* over = Make<Image>("Over", *top, Vector2::zero, {10, 10});
  Image* hidden = Make<Image>("Hidden", *bottom, Vector2::zero, {10, 10});
  hidden->gameObject().SetActive(false);

  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  child->color = Color(1, 1, 1, 0.8f);
  panel->gameObject().AddComponent<RectMask2D>();

  const auto items = UISystem::Current().DrawList();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].graphic, panel);
  EXPECT_EQ(items[1].graphic, child);
  EXPECT_EQ(items[2].graphic, sibling);
  EXPECT_EQ(items[3].graphic, over);
  // The child's own 0.8 times the group's 0.5.
  EXPECT_NEAR(items[1].color.a, 0.4f, 1e-6f);
  ASSERT_TRUE(items[1].clip.has_value());
  // The panel's 400 x 400 square around (640, 360), in screen pixels.
  EXPECT_EQ(*items[1].clip, Rect(440, 160, 400, 400));
  // Upper right corner: the child's centre is (640, 510) and its half size (50, 100). It lies
  // above the clip's top edge at 560, so corners are given uncut and the clip travels beside them.
  EXPECT_EQ(items[1].corners[2], Vector3(690, 610, 0));

  // The panel and its child drop out, leaving the sibling and the image on the top canvas.
  group->alpha = 0.f;
  EXPECT_EQ(UISystem::Current().DrawList().size(), 2u);
}
}  // namespace
