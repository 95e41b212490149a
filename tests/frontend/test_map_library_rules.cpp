/*
 * Checks the rules applied to an online map list: shortening numbers, splitting the list into
 * rows, building folder names and addresses, and deciding which text and links are accepted. The
 * functions work on plain values, so no engine or menu is set up.
 */
#include <gtest/gtest.h>

#include "frontend/MapLibraryRules.h"

namespace {
using Rules = MapLibraryRules;
// The character that separates the fields of a row in the list.
const std::string D = "\u2014";

TEST(MapLibraryRules, CountsAndSizesAreShortened) {
  // Counts round to one decimal, so 1250 gives 1.3K. The unit is chosen before rounding, which is
  // why 999999 reads 1000.0K and not 1.0M.
  const std::pair<int, const char*> counts[] = {{0, "0"},        {999, "999"},         {1000, "1.0K"},
                                                {1500, "1.5K"},  {1250, "1.3K"},       {999999, "1000.0K"},
                                                {1000000, "1.0M"}, {2000000, "2.0M"}, {2147483647, "2147.5M"}};
  for (const auto& [n, text] : counts) EXPECT_EQ(Rules::NiceCount(n), text) << n;
  // Sizes are cut, not rounded: 1999 is still 1KB. The largest unit is MB, even for the biggest
  // int.
  const std::pair<int, const char*> sizes[] = {{999, "999Byte"}, {1000, "1KB"},        {1999, "1KB"},
                                               {1000000, "1MB"}, {1500000, "1MB"},      {1999999, "1MB"},
                                               {0, "0Byte"},     {2147483647, "2147MB"}};
  for (const auto& [n, text] : sizes) EXPECT_EQ(Rules::NiceByte(n), text) << n;
}

TEST(MapLibraryRules, TheListKeepsRowsOfFiveFieldsWithWholeNumbers) {
  EXPECT_FALSE(Rules::Cards("nothing to list"));
  // Two of four rows survive. Hill has a download count that is no number and Wood has only four
  // fields. Farm stays despite its empty text, the spaces around 3 and a sixth field, which is
  // ignored.
  const auto cards = Rules::Cards("7" + D + "by Ann" + D + "Village" + D + "1500" + D + "2000000<br>" +
                                  "8" + D + "x" + D + "Hill" + D + "many" + D + "10<br>" +
                                  "9" + D + "x" + D + "Wood" + D + "5<br>" +
                                  "10" + D + "" + D + "Farm" + D + " 3 " + D + "4" + D + "extra<br>\n");
  ASSERT_TRUE(cards);
  ASSERT_EQ(cards->size(), 2u);
  EXPECT_EQ((*cards)[0].id, "7");
  EXPECT_EQ((*cards)[0].text, "by Ann");
  EXPECT_EQ((*cards)[0].name, "Village");
  EXPECT_EQ((*cards)[0].downloads, 1500);
  EXPECT_EQ((*cards)[0].size, 2000000);
  EXPECT_EQ((*cards)[1].name, "Farm");
  EXPECT_EQ((*cards)[1].downloads, 3);
}

TEST(MapLibraryRules, OnlyPlainNamesBecomeFoldersAndIdsAreEscapedInAddresses) {
  // Three dots are an ordinary name; only one or two dots refer to directories and are refused
  // below.
  for (const char* good : {"Village", "7", "a b", "Ünter", "..."}) EXPECT_TRUE(Rules::IsPlainNamePart(good)) << good;
  for (const std::string& bad : {std::string(), std::string("."), std::string(".."), std::string("a/b"),
                                std::string("a\\b"), std::string("a:b"), std::string("a\0b", 3),
                                std::string("tab\t"), std::string(300, 'x')})
    EXPECT_FALSE(Rules::IsPlainNamePart(bad)) << bad;
  EXPECT_EQ(Rules::FolderName("Village", "7"), "Village_7");
  EXPECT_EQ(Rules::ResourceUrl("http://127.0.0.1:1/maps/resources/", "7", Rules::THUMBNAIL_SUFFIX),
            "http://127.0.0.1:1/maps/resources/7_t.jpg");
  // The slash and question mark are escaped, so the id stays a single path segment and cannot
  // start a query.
  EXPECT_EQ(Rules::ResourceUrl("http://h/r/", "../x?y", Rules::MAP_SUFFIX), "http://h/r/..%2Fx%3Fy_m.txt");
}

TEST(MapLibraryRules, OnlyPlainTextIsStoredAsAnObjectList) {
  // The last literal is split before "che" because the c would otherwise be read as another hex
  // digit of the escape.
  for (const std::string good : {"", "terrain size:3\r\nHouse_A:(1.00,2.00,3.00)\t", "\xEF\xBB\xBF" "K\xC3\xBC" "che"})
    EXPECT_TRUE(Rules::IsMapText(good)) << good;
  // The last three are broken UTF-8: a lead byte with nothing after it, a slash encoded in two
  // bytes, and a surrogate.
  for (const std::string& bad : {std::string("a\0b", 3), std::string("bell\a"), std::string("del\x7F"),
                                std::string("cut \xC3"), std::string("overlong \xC0\xAF"), std::string("\xED\xA0\x80")})
    EXPECT_FALSE(Rules::IsMapText(bad)) << bad;
}

TEST(MapLibraryRules, OnlyHttpsLinksThatHoldTheIdAreOpened) {
  const std::string list =
      "https://chat.example/discord\r\nhttp://plain.example/discord\nhttps://videos.example/v\n"
      "javascript:discord\nhttps://more.example/discord-news\n\n";
  EXPECT_EQ(Rules::SocialLinks(list, "discord"),
            (std::vector<std::string>{"https://chat.example/discord", "https://more.example/discord-news"}));
  // The videos link is in neither list: a line without the id is passed over, not refused.
  EXPECT_EQ(Rules::RefusedLinks(list, "discord"),
            (std::vector<std::string>{"http://plain.example/discord", "javascript:discord"}));
  EXPECT_TRUE(Rules::SocialLinks(list, "Discord").empty()) << "the id is matched exactly";
}
}  // namespace
