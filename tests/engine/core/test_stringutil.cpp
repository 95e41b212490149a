/*
 * Pins down the edge cases of the string helpers: empty input, missing matches, positions out of
 * range and malformed UTF-8. Each test compares results for literal inputs and shares no state
 * with the others.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/StringUtil.h"

using Fields = std::vector<std::string>;

// There is always one field more than there are separators, so an empty text gives one empty field
// and Join can rebuild the input exactly. An empty separator splits nothing.
TEST(StringUtil, SplitKeepsEveryFieldIncludingEmptyOnes) {
  EXPECT_EQ(StringUtil::Split("a,,b", ','), (Fields{"a", "", "b"}));
  EXPECT_EQ(StringUtil::Split("", ','), (Fields{""}));
  EXPECT_EQ(StringUtil::Split(",", ','), (Fields{"", ""}));
  EXPECT_EQ(StringUtil::Split("1, 2, 3", ", "), (Fields{"1", "2", "3"}));
  EXPECT_EQ(StringUtil::Split("a**b*", "**"), (Fields{"a", "b*"}));
  EXPECT_EQ(StringUtil::Split("abc", ""), (Fields{"abc"}));
  EXPECT_EQ(StringUtil::Join(StringUtil::Split("x*y**z", '*'), "*"), "x*y**z");
}

TEST(StringUtil, SplitLinesTreatsEveryLineEndingAlike) {
  EXPECT_EQ(StringUtil::SplitLines("a\r\nb\nc\rd"), (Fields{"a", "b", "c", "d"}));
  // CR LF counts as one break, a lone CR or LF as one each. Here that makes four breaks and so
  // five fields, the last two empty.
  EXPECT_EQ(StringUtil::SplitLines("a\n\r\nb\r\r"), (Fields{"a", "", "b", "", ""}));
  EXPECT_EQ(StringUtil::SplitLines("line\n"), (Fields{"line", ""}));
  EXPECT_EQ(StringUtil::SplitLines(""), (Fields{""}));
}

TEST(StringUtil, TrimRemovesOnlyOuterCharacters) {
  EXPECT_EQ(StringUtil::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(StringUtil::TrimStart("  a "), "a ");
  EXPECT_EQ(StringUtil::TrimEnd("  a "), "  a");
  EXPECT_EQ(StringUtil::Trim(" \t\n"), "");
  // The second argument replaces white space as what to strip; the star between a and b stays.
  EXPECT_EQ(StringUtil::Trim("**a*b**", "*"), "a*b");
  EXPECT_EQ(StringUtil::TrimEnd("1.500", "0"), "1.5");
}

TEST(StringUtil, SearchAndReplaceWorkOnBytes) {
  EXPECT_EQ(StringUtil::Replace("a.b.c", ".", "::"), "a::b::c");
  // Matches are taken from the left and do not overlap: the first two letters become b and the
  // third is left over.
  EXPECT_EQ(StringUtil::Replace("aaa", "aa", "b"), "ba");
  EXPECT_EQ(StringUtil::Replace("abc", "", "x"), "abc");
  EXPECT_EQ(StringUtil::IndexOf("a:b:c", ':'), 1);
  EXPECT_EQ(StringUtil::IndexOf("a:b:c", ':', 2), 3);
  EXPECT_EQ(StringUtil::IndexOf("a:b:c", ':', 99), -1);
  // A negative start counts as 0, while one past the end finds nothing.
  EXPECT_EQ(StringUtil::IndexOf("a:b:c", "b:", -5), 2);
  EXPECT_EQ(StringUtil::LastIndexOf("a:b:c", ':'), 3);
  EXPECT_EQ(StringUtil::LastIndexOf("abc", "x"), -1);
  EXPECT_TRUE(StringUtil::StartsWith("Player12", "Player"));
  EXPECT_TRUE(StringUtil::EndsWith("Map.txt", ".txt"));
  EXPECT_TRUE(StringUtil::Contains("Tree_A (3)", "Tree"));
  EXPECT_FALSE(StringUtil::Contains("abc", '*'));
}

TEST(StringUtil, CaseHelpersChangeAsciiLettersOnly) {
  EXPECT_EQ(StringUtil::ToLower("AbC-Ä"), "abc-Ä");
  EXPECT_EQ(StringUtil::ToUpper("abc-é"), "ABC-é");
  EXPECT_TRUE(StringUtil::EqualsIgnoreCase("TeamMatch", "teammatch"));
  EXPECT_FALSE(StringUtil::EqualsIgnoreCase("Red", "Re"));
}

TEST(StringUtil, SubstringClampsInsteadOfFailing) {
  EXPECT_EQ(StringUtil::Substring("abcdef", 2), "cdef");
  EXPECT_EQ(StringUtil::Substring("abcdef", 2, 3), "cde");
  EXPECT_EQ(StringUtil::Substring("abcdef", 4, 99), "ef");
  EXPECT_EQ(StringUtil::Substring("abcdef", 99), "");
  // The start is clamped to 0 before the length is applied, so two characters come back, not
  // fewer.
  EXPECT_EQ(StringUtil::Substring("abcdef", -3, 2), "ab");
  EXPECT_EQ(StringUtil::Substring("abcdef", 1, -1), "");
}

TEST(StringUtil, Utf8HelpersCountAndCutWholeCharacters) {
  // Seven characters in 13 bytes (1+2+1+1+3+4+1). Truncating to 2 therefore keeps three bytes, J
  // and both bytes of ö.
  const std::string name = "Jörg\xE2\x82\xAC\xF0\x9F\x98\x80!";  // J ö r g € 😀 !
  EXPECT_EQ(StringUtil::Utf8Length(name), 7);
  EXPECT_EQ(StringUtil::Utf8Truncate(name, 2), "J\xC3\xB6");
  EXPECT_EQ(StringUtil::Utf8Truncate(name, 5), "J\xC3\xB6rg\xE2\x82\xAC");
  EXPECT_EQ(StringUtil::Utf8Truncate(name, 6), "J\xC3\xB6rg\xE2\x82\xAC\xF0\x9F\x98\x80");
  EXPECT_EQ(StringUtil::Utf8Truncate(name, 100), name);
  EXPECT_EQ(StringUtil::Utf8Truncate(name, 0), "");
  EXPECT_EQ(StringUtil::Utf8Truncate(name, -1), "");

  // Malformed bytes count one each: a stray continuation, a cut-off sequence, an overlong form.
  EXPECT_EQ(StringUtil::Utf8Length("\x80" "a"), 2);
  EXPECT_EQ(StringUtil::Utf8Length("a\xE2\x82"), 3);
  EXPECT_EQ(StringUtil::Utf8Length("\xC0\xAF"), 2);
  // Truncation counts malformed bytes as Utf8Length does, so a limit of 1 keeps one byte of the
  // broken sequence.
  EXPECT_EQ(StringUtil::Utf8Truncate("\xE2\x82", 1), "\xE2");
}
