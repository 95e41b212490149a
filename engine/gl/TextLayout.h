#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

class FontFace;
class Text;

// One visible character of a label, placed in the label's own rectangle space (y up):
// `x`, `y` is the pen on the baseline, `size` the font size it is drawn at.
struct LaidGlyph {
  uint32_t codepoint = 0;
  float x = 0.f;
  float y = 0.f;
  float size = 0.f;
  // A rich-text colour; none takes the label's.
  std::optional<Color> color;
  bool bold = false;
  bool italic = false;
};

// A label's text laid out in its rectangle the way the label asks: rich-text runs, lines
// broken at new lines and (when wrapping) at the last blank that fits or else inside a
// word, lines that do not fit dropped when truncating, the block aligned by the anchor,
// and with best fit the largest size from min to max that fits (rich-text sizes scale with
// it).
struct TextLayout {
  static TextLayout Build(const FontFace& face, const Text& label, const Rect& rect);

  std::vector<LaidGlyph> glyphs;
  // The size the label's own text is drawn at: fontSize, or the best fit.
  int fontSize = 0;
  int lineCount = 0;
};

// The code points of UTF-8 text; a byte that does not begin a well-formed sequence reads
// as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
