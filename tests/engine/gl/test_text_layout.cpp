// Laying out labels with the machine's font; no GL context is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gl/FontFace.h"
#include "engine/gl/TextLayout.h"
#include "engine/ui/Text.h"

namespace {
// Each test gets its own fixture, and with it a fresh engine for the labels and a newly loaded
// face. SetUp loads the face, Label makes the component to lay out, Lay runs the layout, and Find
// and Width give the positions and widths to compare with.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    face = FontFace::LoadDefault();
    // A fatal failure in SetUp keeps the test body from running, so Lay and Width never
    // dereference a null face.
    ASSERT_TRUE(face) << "no font: scripts/setup installs fonts-dejavu-core";
  }

  Text& Label(std::string text, int size = 20) {
    Text* label = Object::Create("Label")->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    return *label;
  }
  TextLayout Lay(const Text& label, Rect rect) const { return TextLayout::Build(*face, label, rect); }

  // The pens of a code point's glyphs, in order.
  static std::vector<const LaidGlyph*> Find(const TextLayout& layout, char32_t c) {
    std::vector<const LaidGlyph*> found;
    for (const LaidGlyph& g : layout.glyphs)
      if (g.codepoint == c) found.push_back(&g);
    return found;
  }
  // Sums the bare advances, which are per unit of font size and so are scaled by size. The tests
  // size their rectangles with it instead of fixed pixel counts, because the font's widths are not
  // known here.
  float Width(std::string_view text, float size) const {
    float w = 0.f;
    for (uint32_t c : DecodeUtf8(text)) w += face->Advance(c) * size;
    return w;
  }

  Engine engine;
  std::unique_ptr<FontFace> face;
};

TEST_F(TextLayoutTest, ALineTooWideWrapsAtTheLastBlankThatFits) {
  Text& label = Label("alpha beta gamma");
  // Room for "alpha beta g" holds the second blank but not the whole of "gamma", so the break has
  // to fall back to that blank.
  const Rect rect(0.f, 0.f, Width("alpha beta g", 20.f), 200.f);
  const TextLayout layout = Lay(label, rect);
  EXPECT_EQ(layout.lineCount, 2);
  const auto g = Find(layout, U'g');
  ASSERT_EQ(g.size(), 1u);
  EXPECT_NEAR(g[0]->x, 0.f, 1.5f) << "gamma starts the second line";
  // y grows upwards, so the second line has the smaller y. The only b is in "beta", on the first
  // line.
  EXPECT_LT(g[0]->y, Find(layout, U'b')[0]->y);
  // Five, four and five letters make 14; neither the blank inside the first line nor the one at
  // the break leaves a glyph.
  EXPECT_EQ(layout.glyphs.size(), 14u) << "blanks are not drawn";

  label.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(Lay(label, rect).lineCount, 1);
}

TEST_F(TextLayoutTest, AWordLongerThanTheRectangleBreaksInsideIt) {
  // Four letters fit on a line, giving abcd, efgh and ij. The extra unit keeps rounding from
  // pushing the d over the edge.
  const TextLayout layout = Lay(Label("abcdefghij"), Rect(0.f, 0.f, Width("abcd", 20.f) + 1.f, 200.f));
  EXPECT_EQ(layout.lineCount, 3);
  EXPECT_NEAR(Find(layout, U'e')[0]->x, 0.f, 1.5f);
}

TEST_F(TextLayoutTest, TruncatingDropsTheLinesThatDoNotFitAndOverflowKeepsThem) {
  Text& label = Label("one\ntwo\nthree", 20);
  const float line = (face->ascent() - face->descent() + face->lineGap()) * 20.f;
  // Two and a half lines of room: two fit whole and the third is cut, with half a line to spare
  // either way.
  const Rect rect(0.f, 0.f, 300.f, line * 2.5f);
  EXPECT_EQ(Lay(label, rect).lineCount, 2);
  // An h occurs only in "three", so finding none shows that the third line's glyphs are gone and
  // not just its count.
  EXPECT_TRUE(Find(Lay(label, rect), U'h').empty());
  label.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(Lay(label, rect).lineCount, 3);
}

TEST_F(TextLayoutTest, TheAnchorPlacesTheBlockInTheRectangle) {
  // The rectangle runs from -100 to 100 across and from -50 to 50 up, so its centre is the origin
  // and MiddleCenter expects 0, 0.
  const Rect rect(-100.f, -50.f, 200.f, 100.f);
  struct Case {
    TextAnchor anchor;
    float expectedCentreX;
    float expectedMiddleY;
  };
  const float line = (face->ascent() - face->descent() + face->lineGap()) * 20.f;
  const float w = Width("mid", 20.f);
  const Case cases[] = {
      {TextAnchor::UpperLeft, -100.f + w * 0.5f, 50.f - line * 0.5f},
      {TextAnchor::MiddleCenter, 0.f, 0.f},
      {TextAnchor::LowerRight, 100.f - w * 0.5f, -50.f + line * 0.5f},
  };
  for (const Case& c : cases) {
    Text& label = Label("mid");
    label.alignment = c.anchor;
    const TextLayout layout = Lay(label, rect);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    const float left = layout.glyphs.front().x;
    // A glyph's x is its pen position, so the right edge of the text is the last pen plus the
    // advance of the d.
    const float right = layout.glyphs.back().x + face->Advance('d') * 20.f;
    EXPECT_NEAR((left + right) * 0.5f, c.expectedCentreX, 1.f) << static_cast<int>(c.anchor);
    // The middle of the line box: the baseline sits `ascent` below its top.
    const float top = layout.glyphs.front().y + face->ascent() * 20.f;
    EXPECT_NEAR(top - line * 0.5f, c.expectedMiddleY, 1.f) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
  Text& label = Label("a rather long caption that needs room");
  label.resizeTextForBestFit = true;
  label.resizeTextMinSize = 8;
  label.resizeTextMaxSize = 60;
  const Rect rect(0.f, 0.f, 160.f, 60.f);
  const int fitted = Lay(label, rect).fontSize;
  // Strictly between the two limits, so the size came from fitting the text and not from stopping
  // at a limit.
  EXPECT_GT(fitted, 8);
  EXPECT_LT(fitted, 60);
  // At that size every line shows; one size up a line would be cut.
  label.resizeTextForBestFit = false;
  label.fontSize = fitted;
  const int lines = Lay(label, rect).lineCount;
  label.verticalOverflow = VerticalWrapMode::Overflow;
  // Truncating and overflowing give the same count, so nothing was cut at the fitted size.
  EXPECT_EQ(Lay(label, rect).lineCount, lines);
  label.fontSize = fitted + 1;
  const TextLayout bigger = Lay(label, rect);
  const float line = (face->ascent() - face->descent() + face->lineGap()) * static_cast<float>(fitted + 1);
  // Vertical overflow is still on, so lineCount includes the lines that do not fit, and their full
  // height must exceed the 60 available.
  EXPECT_GT(static_cast<float>(bigger.lineCount) * line, rect.height);

  Text& shortLabel = Label("ok");
  shortLabel.resizeTextForBestFit = true;
  shortLabel.resizeTextMaxSize = 30;
  // Text with room to spare stops at the maximum size and does not grow to fill the rectangle.
  EXPECT_EQ(Lay(shortLabel, rect).fontSize, 30);
}

TEST_F(TextLayoutTest, RichTextRunsGiveTheirGlyphsColourSizeAndWeight) {
  Text& label = Label("<color=red>a</color><size=30>b</size><b>c</b>", 14);
  const TextLayout rich = Lay(label, Rect(0.f, 0.f, 400.f, 100.f));
  ASSERT_EQ(rich.glyphs.size(), 3u);
  EXPECT_EQ(rich.glyphs[0].color, std::optional<Color>(Color::red));
  EXPECT_FLOAT_EQ(rich.glyphs[0].size, 14.f);
  EXPECT_FLOAT_EQ(rich.glyphs[1].size, 30.f);
  // A run without a colour tag holds no colour at all, which tells it apart from one coloured
  // explicitly.
  EXPECT_FALSE(rich.glyphs[1].color);
  EXPECT_TRUE(rich.glyphs[2].bold);

  label.supportRichText = false;
  const TextLayout plain = Lay(label, Rect(0.f, 0.f, 2000.f, 100.f));
  // Three opening and three closing tags give six. The rectangle is wider here because the tags
  // now take up room on the line.
  EXPECT_EQ(Find(plain, U'<').size(), 6u) << "tags are drawn as written";
}

TEST(Utf8, DecodesEachWellFormedSequenceAndReplacesBadBytes) {
  // One, two, three and four byte sequences in turn. For example C3 A9 gives 3 * 64 + 0x29 = 0xE9.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC, 0x1F600}));
  // The literal is split because a hex escape takes every hex digit after it, and b is one. The C3
  // at the end lacks its second byte and is replaced too.
  EXPECT_EQ(DecodeUtf8("\xFF"
                       "b\xC3"),
            (std::vector<uint32_t>{0xFFFD, 'b', 0xFFFD}));
  // Only the lead byte E2 is replaced when 28 turns out not to continue it; the 28 is then read
  // afresh as a bracket, and A1 is a stray.
  EXPECT_EQ(DecodeUtf8("\xE2\x28\xA1"), (std::vector<uint32_t>{0xFFFD, '(', 0xFFFD}));
}
}  // namespace
