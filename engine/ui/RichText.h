#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

// A stretch of text with one style. Unset values take the label's own.
struct RichTextRun {
  std::string text;
  std::optional<Color> color;
  std::optional<int> size;
  bool bold = false;
  bool italic = false;
};

// The rich-text tags of labels: <b>, <i>, <size=N> and <color=NAME|#RGB[A]|#RRGGBB[AA]>, each
// closed by its </...>, nesting freely. A tag that is malformed, unknown or never closed (or
// a close with no open tag) stays in the text as written. Between <noparse> and the next
// </noparse> the text is taken as written, tags and all.
struct RichText {
  // Adjacent runs of the same style are merged; an empty text gives no runs.
  static std::vector<RichTextRun> Parse(std::string_view text);
  // The text as read: the honoured tags removed.
  static std::string StripTags(std::string_view text);
  // Text from outside (a server's title, a map name) made to read exactly as written in a
  // label with rich text on, whatever tags it holds.
  static std::string Escape(std::string_view text);
  // A colour name (aqua, black, blue, brown, cyan, darkblue, fuchsia, green, grey, gray,
  // lightblue, lime, magenta, maroon, navy, olive, orange, purple, red, silver, teal, white,
  // yellow) or hex form; none otherwise.
  static std::optional<Color> ParseColor(std::string_view value);
};
