/*
 * Splits, trims, searches and cuts text by bytes, and steps over UTF-8 sequences where characters
 * count. The functions keep no state and return copies, so results outlive the text passed in. Int
 * positions pass through ClampIndex on the way in and IndexOrMinusOne on the way out, which keeps
 * substr and find within the text. The three UTF-8 functions share SequenceLength, which moves on
 * by at least one byte, so their loops end on malformed text too.
 */
#include "engine/core/StringUtil.h"

#include <algorithm>

static constexpr std::string_view kWhiteSpace = " \t\n\r\v\f";

static size_t ClampIndex(int index, size_t size) {
  return index < 0 ? 0 : std::min(static_cast<size_t>(index), size);
}

static int IndexOrMinusOne(size_t position) {
  return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

// Works on plain ranges, so bytes of 0x80 and above pass unchanged and UTF-8 text stays intact.
static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

static char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::vector<std::string> StringUtil::Split(std::string_view text, char separator) {
  return Split(text, std::string_view(&separator, 1));
}

std::vector<std::string> StringUtil::Split(std::string_view text, std::string_view separator) {
  // An empty separator would be found again at the same place, and the loop below would not end.
  if (separator.empty()) return {std::string(text)};
  std::vector<std::string> fields;
  size_t start = 0;
  // For "a,,b" the separators are found at 1 and 2, giving "a" and "", and the tail from 3 gives
  // "b".
  for (size_t at = text.find(separator); at != std::string_view::npos;
       at = text.find(separator, start)) {
    fields.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

std::vector<std::string> StringUtil::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = text.find_first_of("\r\n"); at != std::string_view::npos;
       at = text.find_first_of("\r\n", start)) {
    lines.emplace_back(text.substr(start, at - start));
    // compare stops at the end of the text, so a lone CR as the last byte counts as a break of 1.
    // In "a", CR, LF, "b", CR the breaks are at 1 and 4, and the fields are "a", "b" and "".
    start = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

std::string StringUtil::Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += separator;
    text += parts[i];
  }
  return text;
}

std::string StringUtil::Trim(std::string_view text) { return Trim(text, kWhiteSpace); }

std::string StringUtil::TrimStart(std::string_view text) { return TrimStart(text, kWhiteSpace); }

std::string StringUtil::TrimEnd(std::string_view text) { return TrimEnd(text, kWhiteSpace); }

std::string StringUtil::Trim(std::string_view text, std::string_view characters) {
  return TrimEnd(TrimStart(text, characters), characters);
}

// When every character is trimmed, nothing is found and the result is empty. An empty character
// set trims nothing.
std::string StringUtil::TrimStart(std::string_view text, std::string_view characters) {
  const size_t first = text.find_first_not_of(characters);
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string StringUtil::TrimEnd(std::string_view text, std::string_view characters) {
  const size_t last = text.find_last_not_of(characters);
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string StringUtil::Replace(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string result;
  size_t start = 0;
  // The search runs over the original text, so what was inserted is not replaced again. Replacing
  // "aa" by "b" in "aaa" finds 0, goes on from 2 and gives "ba".
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    result.append(text, start, at - start);
    result += to;
    start = at + from.size();
  }
  result.append(text, start);
  return result;
}

bool StringUtil::StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}

bool StringUtil::EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

bool StringUtil::Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

bool StringUtil::Contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

int StringUtil::IndexOf(std::string_view text, std::string_view part, int start) {
  // A start past the end becomes the size, where a non-empty part is not found and an empty one is
  // found at the size.
  const size_t from = ClampIndex(start, text.size());
  return IndexOrMinusOne(text.find(part, from));
}

int StringUtil::IndexOf(std::string_view text, char c, int start) {
  return IndexOf(text, std::string_view(&c, 1), start);
}

int StringUtil::LastIndexOf(std::string_view text, std::string_view part) {
  return IndexOrMinusOne(text.rfind(part));
}

int StringUtil::LastIndexOf(std::string_view text, char c) {
  return IndexOrMinusOne(text.rfind(c));
}

std::string StringUtil::ToLower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), LowerAscii);
  return result;
}

std::string StringUtil::ToUpper(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), UpperAscii);
  return result;
}

bool StringUtil::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // Given both ends, equal returns false for texts of different lengths and does not read past the
  // shorter one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string StringUtil::Substring(std::string_view text, int start) {
  return std::string(text.substr(ClampIndex(start, text.size())));
}

std::string StringUtil::Substring(std::string_view text, int start, int length) {
  const size_t from = ClampIndex(start, text.size());
  // The length is clamped to what is left after the start: "hello" from 3 with length 10 leaves 2
  // bytes, "lo". A negative length gives "".
  return std::string(text.substr(from, ClampIndex(length, text.size() - from)));
}

// The byte length of the well-formed UTF-8 sequence at `i`, or 1 when there is none.
static size_t SequenceLength(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 1;
  // Bounds for the second byte, narrowed for four leads: E0 and F0 would otherwise allow overlong
  // forms, ED the surrogates, and F4 values above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  // A sequence cut off by the end of the text counts byte by byte: E2 82 without its third byte is
  // two characters of 1.
  if (i + length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return 1;
  }
  return length;
}

int StringUtil::Utf8Length(std::string_view text) {
  int count = 0;
  for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++count;
  return count;
}

bool StringUtil::IsValidUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = SequenceLength(text, i);
    // A length of 1 means either ASCII or a malformed byte, and the top bit tells them apart.
    if (length == 1 && static_cast<unsigned char>(text[i]) >= 0x80) return false;
    i += length;
  }
  return true;
}

std::string StringUtil::Utf8Truncate(std::string_view text, int maxChars) {
  size_t end = 0;
  // For "a", the euro sign and "b" with a limit of 2, the end moves from 0 to 1 to 4. A limit of 0
  // or less gives "".
  for (int count = 0; count < maxChars && end < text.size(); ++count)
    end += SequenceLength(text, end);
  return std::string(text.substr(0, end));
}
