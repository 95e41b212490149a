/*
 * Turns a label's text into placed glyphs. The text becomes one array of pieces, a code point each
 * with its style already resolved, and lines are index ranges into that array. Build settles the
 * font size first, by bisection when best fit is on, then breaks the lines, drops those that may
 * not show and places the rest from the top down. Best fit measures through the same line breaker
 * as the final pass, so a size it accepts breaks the same way when laid out.
 */
#include "engine/gl/TextLayout.h"

#include <algorithm>
#include <limits>

#include "engine/gl/FontFace.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace {
constexpr uint32_t kReplacement = 0xFFFD;
// Bold glyphs are drawn thicker, so they take a little more room.
constexpr float kBoldAdvance = 0.04f;

struct Piece {
  uint32_t codepoint = 0;
  // Times the label's size.
  float relativeSize = 1.f;
  std::optional<Color> color;
  bool bold = false;
  bool italic = false;
};

// The pieces from begin up to but not including end; the new line or blank a line was broken at
// belongs to neither neighbour. The size is that of the largest piece but at least the label's
// own, so an empty line still has height.
struct Line {
  size_t begin = 0;
  size_t end = 0;
  float width = 0.f;
  float size = 0.f;
};

std::vector<Piece> Pieces(const Text& label) {
  const float base = static_cast<float>(std::max(1, label.fontSize));
  const bool labelBold = label.fontStyle == FontStyle::Bold || label.fontStyle == FontStyle::BoldAndItalic;
  const bool labelItalic = label.fontStyle == FontStyle::Italic || label.fontStyle == FontStyle::BoldAndItalic;
  std::vector<Piece> pieces;
  const auto add = [&](std::string_view text, std::optional<int> size, std::optional<Color> color, bool bold,
                       bool italic) {
    // Kept as a ratio so that tagged sizes follow best fit: a run of size 30 in a label of 20
    // stores 1.5 and is drawn at 60 if the label ends up at 40.
    const float relative = size ? static_cast<float>(std::max(1, *size)) / base : 1.f;
    for (uint32_t c : DecodeUtf8(text))
      pieces.push_back({c, relative, color, bold || labelBold, italic || labelItalic});
  };
  if (!label.supportRichText) {
    add(label.text, std::nullopt, std::nullopt, false, false);
    return pieces;
  }
  for (const RichTextRun& run : RichText::Parse(label.text)) add(run.text, run.size, run.color, run.bold, run.italic);
  return pieces;
}

// The caller passes null as previous for the first piece of a line, so that no kerning reaches
// across a line break.
float Width(const FontFace& face, const Piece& piece, const Piece* previous, float size) {
  const float s = piece.relativeSize * size;
  float w = face.Advance(piece.codepoint) * s;
  if (previous) w += face.Kerning(previous->codepoint, piece.codepoint) * s;
  if (piece.bold) w += kBoldAdvance * s;
  return w;
}

float LineHeight(const FontFace& face, float size, float spacing) {
  return (face.ascent() - face.descent() + face.lineGap()) * size * spacing;
}

// Greedy breaking: line.width is a running sum used only to decide where to break, and finish
// measures the final range again. With glyphs 10 wide, no kerning and a limit of 35, "ab cd"
// reaches 30 after the blank, so c would make 40; the line closes as "ab", 20 wide, and c starts
// the next.
std::vector<Line> BreakLines(const FontFace& face, const std::vector<Piece>& pieces, float size, float maxWidth) {
  std::vector<Line> lines;
  Line line;
  size_t lastBlank = std::numeric_limits<size_t>::max();
  const auto measure = [&](Line& l) {
    l.width = 0.f;
    l.size = size;
    for (size_t i = l.begin; i < l.end; ++i) {
      l.width += Width(face, pieces[i], i > l.begin ? &pieces[i - 1] : nullptr, size);
      l.size = std::max(l.size, pieces[i].relativeSize * size);
    }
  };
  // The remembered blank is forgotten here because it lies in or before the line just closed, and
  // breaking there again would move backwards.
  const auto finish = [&](size_t end, size_t next) {
    line.end = end;
    measure(line);
    lines.push_back(line);
    line = Line{next, next};
    lastBlank = std::numeric_limits<size_t>::max();
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const uint32_t c = pieces[i].codepoint;
    if (c == '\n') {
      finish(i, i + 1);
      continue;
    }
    const float w = Width(face, pieces[i], i > line.begin ? &pieces[i - 1] : nullptr, size);
    // A blank may hang over the edge without causing a break. Requiring i > line.begin puts at
    // least one piece on a line, so a limit narrower than a glyph still makes progress.
    if (c != ' ' && line.width + w > maxWidth && i > line.begin) {
      // A blank that opens the line is no break point, as it would leave an empty line behind.
      if (lastBlank != std::numeric_limits<size_t>::max() && lastBlank > line.begin) {
        const size_t resume = lastBlank + 1;
        finish(lastBlank, resume);
        // The start of the current word moves down with the break, so its width is added to the
        // new line, which finish left at zero.
        for (size_t j = resume; j < i; ++j)
          line.width += Width(face, pieces[j], j > line.begin ? &pieces[j - 1] : nullptr, size);
      } else {
        finish(i, i);
      }
      line.width += Width(face, pieces[i], i > line.begin ? &pieces[i - 1] : nullptr, size);
      continue;
    }
    if (c == ' ') lastBlank = i;
    line.width += w;
  }
  // The last line has no terminator and is closed here. Empty text therefore gives one empty line,
  // and so does the end of text after a final new line.
  line.end = pieces.size();
  measure(line);
  lines.push_back(line);
  return lines;
}

// The lines that show and the height of their block.
float KeptLines(const FontFace& face, const Text& label, const Rect& rect, std::vector<Line>& lines) {
  // Lines are taken whole from the top and the first that overflows ends the block, even if a
  // later one is shorter. The small tolerance keeps rounding from dropping a line that fills the
  // rectangle exactly.
  float height = 0.f;
  size_t kept = 0;
  for (; kept < lines.size(); ++kept) {
    const float h = LineHeight(face, lines[kept].size, label.lineSpacing);
    if (label.verticalOverflow == VerticalWrapMode::Truncate && height + h > rect.height + 1e-3f) break;
    height += h;
  }
  lines.resize(kept);
  return height;
}

bool Fits(const FontFace& face, const Text& label, const Rect& rect, const std::vector<Piece>& pieces, float size) {
  const bool wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  const std::vector<Line> lines =
      BreakLines(face, pieces, size, wrap ? rect.width : std::numeric_limits<float>::infinity());
  float height = 0.f;
  for (const Line& line : lines) {
    if (line.width > rect.width + 1e-3f) return false;
    height += LineHeight(face, line.size, label.lineSpacing);
  }
  return height <= rect.height + 1e-3f;
}

// Low is the largest size known to fit, unless even the minimum fails and is returned as it is.
// The middle is rounded up, since with 17 and 18 left a rounded-down 17 would never move low. The
// search relies on smaller sizes fitting wherever a larger one does.
int BestFit(const FontFace& face, const Text& label, const Rect& rect, const std::vector<Piece>& pieces) {
  int low = std::max(1, label.resizeTextMinSize);
  int high = std::max(low, label.resizeTextMaxSize);
  if (!Fits(face, label, rect, pieces, static_cast<float>(low))) return low;
  while (low < high) {
    const int middle = (low + high + 1) / 2;
    if (Fits(face, label, rect, pieces, static_cast<float>(middle)))
      low = middle;
    else
      high = middle - 1;
  }
  return low;
}
}  // namespace

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
  std::vector<uint32_t> out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<uint8_t>(text[i]);
    const int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask strips the length bits from the lead byte. For E2 82 AC the length is 3 and the
    // mask 0x0F, leaving 2; six bits from each following byte then build 0x20AC.
    uint32_t c = length == 1 ? byte : byte & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(kReplacement);
      // Only the lead byte is skipped, so a good character after it survives: C3 41 reads as
      // U+FFFD and then A.
      ++i;
      continue;
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

TextLayout TextLayout::Build(const FontFace& face, const Text& label, const Rect& rect) {
  TextLayout layout;
  const std::vector<Piece> pieces = Pieces(label);
  layout.fontSize = label.resizeTextForBestFit ? BestFit(face, label, rect, pieces) : std::max(1, label.fontSize);
  const float size = static_cast<float>(layout.fontSize);
  const bool wrap = label.horizontalOverflow == HorizontalWrapMode::Wrap;
  std::vector<Line> lines = BreakLines(face, pieces, size, wrap ? rect.width : std::numeric_limits<float>::infinity());
  const float blockHeight = KeptLines(face, label, rect, lines);
  layout.lineCount = static_cast<int>(lines.size());

  // The anchor's number is read as a cell of a three by three grid, row by row from the top left:
  // 5 gives column 2 and row 1, right and middle. Reordering the enum would break this.
  const int anchor = static_cast<int>(label.alignment);
  const int column = anchor % 3;
  const int row = anchor / 3;
  float top = rect.yMax();
  if (row == 1) top = rect.center().y + blockHeight * 0.5f;
  if (row == 2) top = rect.yMin() + blockHeight;
  for (const Line& line : lines) {
    float x = rect.xMin();
    if (column == 1) x = rect.center().x - line.width * 0.5f;
    if (column == 2) x = rect.xMax() - line.width;
    // Pieces of mixed sizes share one baseline, set by the line's largest size.
    const float baseline = top - face.ascent() * line.size;
    for (size_t i = line.begin; i < line.end; ++i) {
      const Piece& piece = pieces[i];
      const Piece* previous = i > line.begin ? &pieces[i - 1] : nullptr;
      const float s = piece.relativeSize * size;
      if (previous) x += face.Kerning(previous->codepoint, piece.codepoint) * s;
      if (piece.codepoint != ' ' && piece.codepoint != '\t')
        layout.glyphs.push_back({piece.codepoint, x, baseline, s, piece.color, piece.bold, piece.italic});
      // Kerning was added before the glyph was placed, so null is passed here to keep it from
      // counting twice. Blanks and tabs still move the pen.
      x += Width(face, piece, nullptr, size);
    }
    top -= LineHeight(face, line.size, label.lineSpacing);
  }
  return layout;
}
