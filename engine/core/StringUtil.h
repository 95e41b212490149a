#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text helpers that never read the locale and never throw. "White space" is the ASCII set:
// blank, tab, CR, LF, VT and FF. Case helpers change ASCII letters only.
struct StringUtil {
  // Every field is kept, empty ones included: "a,,b" gives "a", "", "b" and "" gives one
  // empty field. An empty separator gives the whole text as the only field.
  static std::vector<std::string> Split(std::string_view text, char separator);
  static std::vector<std::string> Split(std::string_view text, std::string_view separator);
  // Splits at "\r\n", "\n" and "\r" alike, keeping empty lines, so a text ending with a line
  // break ends with an empty field.
  static std::vector<std::string> SplitLines(std::string_view text);
  static std::string Join(const std::vector<std::string>& parts, std::string_view separator);

  static std::string Trim(std::string_view text);
  static std::string TrimStart(std::string_view text);
  static std::string TrimEnd(std::string_view text);
  // Trims any of the given characters instead of white space.
  static std::string Trim(std::string_view text, std::string_view characters);
  static std::string TrimStart(std::string_view text, std::string_view characters);
  static std::string TrimEnd(std::string_view text, std::string_view characters);

  // Replaces every occurrence, left to right without overlaps; an empty `from` changes nothing.
  static std::string Replace(std::string_view text, std::string_view from, std::string_view to);

  static bool StartsWith(std::string_view text, std::string_view prefix);
  static bool EndsWith(std::string_view text, std::string_view suffix);
  static bool Contains(std::string_view text, std::string_view part);
  static bool Contains(std::string_view text, char c);
  // Byte index of the first (last) occurrence at or after `start`, or -1.
  static int IndexOf(std::string_view text, std::string_view part, int start = 0);
  static int IndexOf(std::string_view text, char c, int start = 0);
  static int LastIndexOf(std::string_view text, std::string_view part);
  static int LastIndexOf(std::string_view text, char c);

  static std::string ToLower(std::string_view text);
  static std::string ToUpper(std::string_view text);
  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);

  // Byte ranges clamped to the text: a start beyond the end gives "", a negative start
  // counts as 0 and a length past the end stops at the end.
  static std::string Substring(std::string_view text, int start);
  static std::string Substring(std::string_view text, int start, int length);

  // Characters are UTF-8 code points; a byte that does not begin a well-formed sequence
  // counts as one character of its own.
  static int Utf8Length(std::string_view text);
  // Every byte belongs to a well-formed sequence.
  static bool IsValidUtf8(std::string_view text);
  // The first `maxChars` characters, never cutting a sequence in two.
  static std::string Utf8Truncate(std::string_view text, int maxChars);
};
