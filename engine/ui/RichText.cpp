/*
 * Turns marked-up text into runs of one style each. Tokenize cuts the text into plain pieces and
 * tags, PairTags marks the tags that have a partner, and Parse walks the tokens with the current
 * style, writing unmarked tags out as ordinary text. Malformed markup therefore never fails; it
 * shows as typed. Escape relies on how Tokenize treats noparse, so the two must change together.
 */
#include "engine/ui/RichText.h"

#include <array>
#include <utility>

#include "engine/core/StringUtil.h"

namespace {
enum class TagKind { Bold, Italic, Size, Color };
constexpr std::string_view kNoParse = "<noparse>";
constexpr std::string_view kNoParseEnd = "</noparse>";
constexpr int kKinds = 4;

// A piece of text or a tag. `raw` keeps a tag as it was written, for Parse to show when PairTags
// leaves `honoured` false.
struct Token {
  enum class Type { Text, Open, Close } type = Type::Text;
  TagKind kind = TagKind::Bold;
  std::string raw;
  Color color;
  int size = 0;
  bool honoured = false;
};

std::string_view Unquote(std::string_view value) {
  // Takes off one matching pair. The length check keeps a lone quote mark from serving as both
  // ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

std::optional<int> ParseSize(std::string_view value) {
  value = Unquote(value);
  // At most four characters, so the value stays within 9999 and can't overflow.
  if (value.empty() || value.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The token for the text between '<' and '>', or none when it is no tag of ours.
std::optional<Token> ParseTag(std::string_view inner) {
  Token token;
  const bool closing = !inner.empty() && inner.front() == '/';
  if (closing) {
    token.type = Token::Type::Close;
    if (inner == "/b") token.kind = TagKind::Bold;
    else if (inner == "/i") token.kind = TagKind::Italic;
    else if (inner == "/size") token.kind = TagKind::Size;
    else if (inner == "/color") token.kind = TagKind::Color;
    else return std::nullopt;
    return token;
  }
  token.type = Token::Type::Open;
  if (inner == "b") {
    token.kind = TagKind::Bold;
  } else if (inner == "i") {
    token.kind = TagKind::Italic;
  } else if (inner.starts_with("size=")) {
    const auto size = ParseSize(inner.substr(5));
    if (!size) return std::nullopt;
    token.kind = TagKind::Size;
    token.size = *size;
  } else if (inner.starts_with("color=")) {
    const auto color = RichText::ParseColor(Unquote(inner.substr(6)));
    if (!color) return std::nullopt;
    token.kind = TagKind::Color;
    token.color = *color;
  } else {
    return std::nullopt;
  }
  return token;
}

std::vector<Token> Tokenize(std::string_view text) {
  std::vector<Token> tokens;
  // Appends to a text token just before it, so literal pieces found one by one become a single
  // token.
  const auto addText = [&](std::string_view piece) {
    if (piece.empty()) return;
    if (tokens.empty() || tokens.back().type != Token::Type::Text) tokens.emplace_back();
    tokens.back().raw += piece;
  };
  size_t i = 0;
  while (i < text.size()) {
    const size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      addText(text.substr(i));
      break;
    }
    addText(text.substr(i, open - i));
    if (text.substr(open).starts_with(kNoParse)) {
      const size_t literal = open + kNoParse.size();
      const size_t end = text.find(kNoParseEnd, literal);
      // Without an end tag this falls through, and the opening tag becomes plain text because
      // ParseTag doesn't know it.
      if (end != std::string_view::npos) {
        addText(text.substr(literal, end - literal));
        i = end + kNoParseEnd.size();
        continue;
      }
    }
    const size_t close = text.find('>', open + 1);
    const size_t nextOpen = text.find('<', open + 1);
    // No '>' follows, or another '<' comes first, so this '<' is a plain character. Scanning
    // resumes right after it: in "a < <b>x</b>" the bold tag is still found.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      addText(text.substr(open, 1));
      i = open + 1;
      continue;
    }
    const std::string_view whole = text.substr(open, close - open + 1);
    if (auto tag = ParseTag(text.substr(open + 1, close - open - 1))) {
      tag->raw = std::string(whole);
      tokens.push_back(std::move(*tag));
    } else {
      addText(whole);
    }
    i = close + 1;
  }
  return tokens;
}

// Pairs each close with the innermost open of its kind; whatever stays unpaired is text.
void PairTags(std::vector<Token>& tokens) {
  // Positions of the opens still waiting, one stack per kind, so different kinds may overlap: in
  // "<b>x<i>y</b>z</i>" the bold ends after y and z stays italic.
  std::array<std::vector<size_t>, kKinds> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& token = tokens[i];
    // A text token picks a stack here too, by its default kind, but neither branch below acts on
    // it.
    auto& stack = open[static_cast<int>(token.kind)];
    if (token.type == Token::Type::Open) {
      stack.push_back(i);
    } else if (token.type == Token::Type::Close && !stack.empty()) {
      tokens[stack.back()].honoured = token.honoured = true;
      stack.pop_back();
    }
  }
}

bool SameStyle(const RichTextRun& a, const RichTextRun& b) {
  // Two unset colours match; a set and an unset one don't, whatever the colour.
  const bool sameColor = a.color.has_value() == b.color.has_value() && (!a.color || *a.color == *b.color);
  return sameColor && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}
}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text) {
  std::vector<Token> tokens = Tokenize(text);
  PairTags(tokens);
  // Depths rather than flags: in "<b>a<b>b</b>c</b>" the inner close only lowers the count to 1,
  // so c stays bold.
  int bold = 0, italic = 0;
  // The innermost value is last. Closing a tag brings the enclosing one back, and an empty stack
  // leaves the run's size or colour at its default.
  std::vector<int> sizes;
  std::vector<Color> colors;
  std::vector<RichTextRun> runs;
  const auto emit = [&](const std::string& piece) {
    RichTextRun run;
    run.text = piece;
    run.bold = bold > 0;
    run.italic = italic > 0;
    if (!sizes.empty()) run.size = sizes.back();
    if (!colors.empty()) run.color = colors.back();
    // Neighbours in the same style join: "<b>a</b><b>b</b>" gives one bold run, "ab".
    if (!runs.empty() && SameStyle(runs.back(), run))
      runs.back().text += piece;
    else
      runs.push_back(std::move(run));
  };
  for (const Token& token : tokens) {
    if (token.type == Token::Type::Text || !token.honoured) {
      emit(token.raw);
      continue;
    }
    const int step = token.type == Token::Type::Open ? 1 : -1;
    switch (token.kind) {
      case TagKind::Bold: bold += step; break;
      case TagKind::Italic: italic += step; break;
      case TagKind::Size:
        // An honoured close has its open earlier in the list, so there is an entry to pop.
        if (step > 0) sizes.push_back(token.size);
        else sizes.pop_back();
        break;
      case TagKind::Color:
        if (step > 0) colors.push_back(token.color);
        else colors.pop_back();
        break;
    }
  }
  return runs;
}

std::string RichText::StripTags(std::string_view text) {
  std::string plain;
  // Goes through Parse, so tags without a partner stay in the result, just as they would be shown.
  for (const RichTextRun& run : Parse(text)) plain += run.text;
  return plain;
}

// A literal "</noparse>" is split in two literal runs: "<" ends the first, "/noparse>"
// begins the second.
std::string RichText::Escape(std::string_view text) {
  // "a</noparse>b" becomes a first block holding "a<" and a second holding "/noparse>b". Neither
  // contains a whole end tag, and read back to back they give the original text.
  const std::string split = "<" + std::string(kNoParseEnd) + std::string(kNoParse) + "/noparse>";
  return std::string(kNoParse) + StringUtil::Replace(text, kNoParseEnd, split) + std::string(kNoParseEnd);
}

std::optional<Color> RichText::ParseColor(std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 23> kNames = {{
      {"aqua", 0x00ffffff}, {"black", 0x000000ff}, {"blue", 0x0000ffff}, {"brown", 0xa52a2aff},
      {"cyan", 0x00ffffff}, {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
      {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff}, {"olive", 0x808000ff},
      {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff}, {"silver", 0xc0c0c0ff},
      {"teal", 0x008080ff}, {"white", 0xffffffff}, {"yellow", 0xffff00ff},
  }};
  const auto fromRgba = [](uint32_t v) {
    // The highest byte is red and the lowest alpha, so 0xffa500ff is 255, 165, 0 and opaque.
    return Color(((v >> 24) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, (v & 0xff) / 255.f);
  };
  // Names match exactly, in lower case only.
  for (const auto& [name, rgba] : kNames)
    if (value == name) return fromRgba(rgba);
  if (value.empty() || value.front() != '#') return std::nullopt;
  const std::string_view hex = value.substr(1);
  uint32_t digits = 0;
  for (char c : hex) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0) return std::nullopt;
    // More than eight digits push the first ones out of the 32 bits, which does no harm: the
    // switch on the length turns such values down.
    digits = digits * 16 + static_cast<uint32_t>(d);
  }
  switch (hex.size()) {
    case 3:
    case 4: {
      uint32_t rgba = 0;
      for (size_t i = 0; i < 4; ++i) {
        // The short form, read from the left, with a missing alpha taken as f. Multiplying by 17
        // doubles a digit (8 becomes 0x88), so "#f80" gives 0xff8800ff.
        const uint32_t nibble = i < hex.size() ? (digits >> (4 * (hex.size() - 1 - i))) & 0xf : 0xf;
        rgba = (rgba << 8) | (nibble * 17);
      }
      return fromRgba(rgba);
    }
    // Six digits carry no alpha, so the colour is made opaque.
    case 6: return fromRgba((digits << 8) | 0xff);
    case 8: return fromRgba(digits);
    default: return std::nullopt;
  }
}
