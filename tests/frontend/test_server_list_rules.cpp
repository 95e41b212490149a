/*
 * Checks the rules that turn a server list reply into what the menu shows. Rows splits the reply
 * into rows and fields, MakeCard builds a card from one row and the player's own version, and
 * ApplyPing then completes it with the round trip, so the tests call them in that order. Further
 * tests cover the request form, the splitting of an address, and the rows for servers on the local
 * network, which are built from a discovery answer instead of text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "frontend/ServerListRules.h"
#include "match/CustomNetworkDiscovery.h"

namespace {
using Rules = ServerListRules;
// Fields are separated by a long dash, so an ordinary hyphen inside a title does not split it.
const std::string D = "\u2014";

// Builds the seven fields of a row. Title, address, players, version and region land at indexes 1,
// 2, 4, 5 and 6; "7" and "x" just fill the places 0 and 3. The row marker is not included, so
// callers append it.
std::string Row(const std::string& title, const std::string& address, const std::string& players,
                const std::string& version, const std::string& extra = "EU") {
  return "7" + D + title + D + address + D + "x" + D + players + D + version + D + extra;
}

TEST(ServerListRules, TheReplyIsSplitIntoRowsOfSevenFieldsAndNoMarkerMeansNoServer) {
  // A reply without a row marker gives no list at all, even when its text would make a complete
  // row. That differs from the empty list at the end of this test, where a marker was found but no
  // row was usable.
  EXPECT_FALSE(Rules::Rows(Row("One", "1.2.3.4:7777", "1/8", "1.0.0")));
  EXPECT_FALSE(Rules::Rows(""));
  // The blanks and line break after the last marker must not count as a row either.
  const auto rows = Rules::Rows(Row("One", "1.2.3.4:7777", "1/8", "1.0.0") + "<br>" + "short" + D + "x<br>" +
                                "a" + D + "b" + D + "c" + D + "d" + D + "e" + D + "f<br>" +
                                Row("Two", "5.6.7.8:7778", "2/8", "1.0.0") + "<br>  \r\n");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u) << "the short row and the one of six fields are skipped";
  EXPECT_EQ((*rows)[0][1], "One");
  EXPECT_EQ((*rows)[1][2], "5.6.7.8:7778");
  const auto none = Rules::Rows("tiny<br>" + std::string("a") + D + "b");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty()) << "rows all skipped list nothing";
}

TEST(ServerListRules, CardsTestFullnessAsTextVersionAndRoundTrip) {
  struct Case {
    const char* players;
    const char* version;
    int ms;
    const char* label;
    bool usable;
    // The first two parts of the player count are compared as text: "8/8/9" is full, but "08/8" is
    // not, and neither is "8" without a second part. The labels have a ranking: a round trip of
    // 250 ms or more, or a lost one (-1), hides the update notice, which in turn hides a full
    // server. Red depends on the version alone, so it stays when the label speaks of the ping.
    bool red;
  } cases[] = {
      {"3/8", "1.0.0", 40, "JOIN", true, false},
      {"8/8", "1.0.0", 40, "FULL", false, false},
      {"08/8", "1.0.0", 40, "JOIN", true, false},
      {"8/8/9", "1.0.0", 40, "FULL", false, false},
      {"8", "1.0.0", 40, "JOIN", true, false},
      {"3/8", "0.9.0", 40, "<color=grey><size=14>UPDATE</size></color>", false, true},
      {"8/8", "0.9.0", 40, "<color=grey><size=14>UPDATE</size></color>", false, true},
      {"3/8", "0.9.0", 300, "<color=grey><size=12>HIGH PING!</size></color>", false, true},
      {"3/8", "1.0.0", 249, "JOIN", true, false},
      {"3/8", "1.0.0", 250, "<color=grey><size=12>HIGH PING!</size></color>", false, false},
      {"3/8", "1.0.0", -1, "<color=grey><size=12>HIGH PING!</size></color>", false, false},
  };
  for (const Case& c : cases) {
    // The marker has to be appended here, or Rows would return no list to take the first row from.
    Rules::Card card = Rules::MakeCard(*Rules::Rows(Row("T", "1.2.3.4:7777", c.players, c.version) + "<br>")->begin(),
                                       "1.0.0");
    Rules::ApplyPing(card, c.ms);
    EXPECT_EQ(card.joinLabel, c.label) << c.players << " " << c.version << " " << c.ms;
    EXPECT_EQ(card.joinUsable, c.usable) << c.players << " " << c.version << " " << c.ms;
    EXPECT_EQ(card.infoRed, c.red) << c.version;
  }
}

TEST(ServerListRules, TheRoundTripShowsInAShadeFromGreenToRed) {
  // The samples fit a shade of t = (ms + 30) / 300, at most 1, with red at t and green at 1 - t. 0
  // ms gives 0.1 and 0.9, or 1A and E6; 120 ms gives one half of each; from 270 ms on it is pure
  // red.
  EXPECT_EQ(Rules::PingColor(0), "#1AE600") << "t is 0.1 at no delay";
  EXPECT_EQ(Rules::PingColor(270), "#FF0000");
  EXPECT_EQ(Rules::PingColor(5000), "#FF0000");
  EXPECT_EQ(Rules::PingColor(120), "#808000");
  Rules::Card lost = Rules::MakeCard(*Rules::Rows(Row("T", "1.2.3.4:7777", "1/8", "1.0.0", "EU") + "<br>")->begin(), "1.0.0");
  // A lost ping is shown as 999 ms in full red instead of as a negative number.
  Rules::ApplyPing(lost, -1);
  EXPECT_EQ(RichText::StripTags(lost.info), "v1.0.0 - EU - 999ms");
  EXPECT_NE(lost.info.find("<color=#FF0000>999ms</color>"), std::string::npos) << lost.info;
}

TEST(ServerListRules, AServersOwnTextsAreShownAsWritten) {
  const auto rows = Rules::Rows(Row("<color=red>Free</color> ammo", "1.2.3.4:7777", "1/8", "1.0.0",
                                    "<size=60>EU</size></noparse><b>x</b>") +
                                "<br>");
  Rules::Card card = Rules::MakeCard(rows->front(), "1.0.0");
  Rules::ApplyPing(card, 20);
  EXPECT_EQ(card.title, "<color=red>Free</color> ammo") << "shown by a label without rich text";
  // The region even contains a closing noparse tag. All of it survives the stripping of tags, so
  // the card must have put the text in as literal characters and not as markup.
  EXPECT_EQ(RichText::StripTags(card.info), "v1.0.0 - <size=60>EU</size></noparse><b>x</b> - 20ms");
}

TEST(ServerListRules, TheRequestNamesThePlatformUnlessCrossPlayIsOn) {
  const WebForm own = Rules::ListForm(false, Rules::PlatformName(RuntimePlatform::Desktop));
  // The fields are compared as an ordered list, so a change of order fails as well as a change of
  // value.
  const std::vector<std::pair<std::string, std::string>> expected = {{"list", "ok"},     {"where", ""},       {"orderby", "featured"}, {"search", ""},
                                    {"platform", "Linux"}, {"currentpage", "1"}, {"maxpage", "64"}};
  EXPECT_EQ(own.fields, expected);
  // Index 4 is the platform. With cross play on it is sent empty, whatever platform name is passed
  // in.
  EXPECT_EQ(Rules::ListForm(true, "Linux").fields[4].second, "");
  EXPECT_EQ(Rules::PlatformName(RuntimePlatform::Phone), "Android");
}

TEST(ServerListRules, AJoinNeedsAnAddressWithAPortOfSixteenBits) {
  // Anything after a second colon is ignored. The port itself must be a complete number: "77a" is
  // refused and not read as 77.
  const auto endpoint = Rules::SplitAddress("10.1.2.3:7777:extra");
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(endpoint->address, "10.1.2.3");
  EXPECT_EQ(endpoint->port, 7777);
  for (const char* bad : {"10.1.2.3", "10.1.2.3:", "10.1.2.3:65536", "10.1.2.3:-1", "10.1.2.3:77a"})
    EXPECT_FALSE(Rules::SplitAddress(bad)) << bad;
  EXPECT_EQ(Rules::SplitAddress("10.1.2.3:65535")->port, 65535);
}

TEST(ServerListRules, ALanRowOffersAJoinOnlyForThisVersionAndRoom) {
  DiscoveryResponse answer;
  answer.matchPort = 7777;
  // The markup in the map name has to come through unchanged in the row's name.
  answer.mapName = "<b>DURAREZE</b>";
  answer.version = "1.1";
  answer.curPlayers = 8;
  answer.maxPlayers = 8;
  const Rules::LanRow full = Rules::MakeLanRow(answer, "127.0.0.1", "1.1");
  EXPECT_EQ(full.name, "<b>DURAREZE</b>");
  EXPECT_EQ(full.players, "8/8");
  EXPECT_EQ(full.version, "v1.1");
  EXPECT_EQ(full.versionColor, Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_TRUE(full.sameVersion && full.full);
  EXPECT_EQ(full.address, "127.0.0.1:7777");
  // The same answer is used again with another version and a free place. The first row was built
  // as a value of its own, and both flags must now be off and the version red instead of green.
  answer.version = "1.0";
  answer.curPlayers = 3;
  const Rules::LanRow older = Rules::MakeLanRow(answer, "127.0.0.1", "1.1");
  EXPECT_EQ(older.version, "v1.0");
  EXPECT_EQ(older.versionColor, Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_FALSE(older.sameVersion || older.full);
}
}  // namespace
