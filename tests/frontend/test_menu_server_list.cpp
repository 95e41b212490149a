// The shipped menu's web server list against a stand-in list service, with a server that
// answers the round-trip probe and one that keeps silent.
#include <gtest/gtest.h>

#include "engine/core/ChildComponent.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/Transport.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "match/CustomNetworkManager.h"
#include "tests/frontend/OnlineMenu.h"
#include "tests/support/GamePorts.h"

namespace {
const std::string D = "\u2014";

// Both game ports are real sockets on this machine. The answering one replies to the round-trip
// probe, and the silent one only counts what reaches it, so a test can tell how often a server was
// probed.
struct ServerList : OnlineMenu {
  AnsweringGamePort answering;
  SilentGamePort silent;

  std::string Address(uint16_t port) const { return "127.0.0.1:" + std::to_string(port); }
  // Builds a row of seven fields with the address as the third, the players as the fifth and the
  // version as the sixth. The first and fourth are filler that these tests do not check.
  std::string Row(const std::string& title, uint16_t port, const std::string& players,
                  const std::string& version = "1.0.0", const std::string& extra = "EU") const {
    return "1" + D + title + D + Address(port) + D + "x" + D + players + D + version + D + extra + "<br>";
  }
  // Loopback datagrams can take a while on a busy machine: each frame gives them 10 ms of
  // real time, so that the probe's 0.4 s of frames last a quarter second.
  template <class Done>
  bool StepUntilReal(Done done, int limit = 3000) {
    return OnlineMenu::StepUntilReal(done, limit, std::chrono::milliseconds(10));
  }
  MenuControl& OpenServerList() {
    MenuControl& menu = OpenMenu();
    Open("PLAY ONLINE Button");
    Open("SERVER LIST Button");
    return menu;
  }
  // The loading flag alone is also down when no load has begun. The refresh time is above 0 once a
  // load has ended and the pause before the next one runs.
  bool Loaded(const MenuControl& menu) { return !menu.serverListLoading && menu.serverListRefresh > 0.f; }
  // An index past the end gives null, which the helpers below accept, so a missing card leads to a
  // failed comparison.
  static Object* Card(const MenuControl& menu, size_t index) {
    return index < menu.serverListCache.size() ? menu.serverListCache[index].get() : nullptr;
  }
  static std::string Part(const Object* card, int index) {
    const Text* text = card ? ChildComponent<Text>(card->transform(), index) : nullptr;
    return text ? text->text : "<none>";
  }
  // The join button is child 3 of a card, and its label is the button's own first child.
  static Button* Join(const Object* card) { return card ? ChildComponent<Button>(card->transform(), 3) : nullptr; }
  static std::string JoinLabel(const Object* card) {
    const Button* join = Join(card);
    const Text* label = join ? ChildComponent<Text>(join->transform(), 0) : nullptr;
    return label ? label->text : "<none>";
  }
};

// Each row tests one reason to open or close the join button: Alpha can be joined, Bravo is full,
// Charlie has another version, and Delta and Echo do not answer. The last two rows have one and
// six fields instead of seven.
TEST_F(ServerList, EachListedServerGetsACardWhoseJoinButtonOpensOnlyForAJoinableServer) {
  service.Script("POST", "/serverlist",
                 {200, Row("<b>Alpha</b>", answering.port, "3/16", "1.0.0", "<size=40>EU</size>") +
                           Row("Bravo", answering.port, "8/8") + Row("Charlie", answering.port, "2/16", "0.9.0") +
                           Row("Delta", silent.port(), "1/16") + Row("Echo", silent.port(), "08/8") +
                           "short<br>1" + D + "2" + D + "3" + D + "4" + D + "5" + D + "6<br>"});
  MenuControl& menu = OpenServerList();
  ASSERT_EQ(menu.currentMenu, MenuControl::SERVER_LIST_PANEL);
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu); }));

  const auto requests = RequestsFor("/serverlist");
  ASSERT_EQ(requests.size(), 1u);
  ASSERT_TRUE(requests[0].form);
  EXPECT_EQ(requests[0].form->fields[4], (std::pair<std::string, std::string>{"platform", "Linux"}));
  ASSERT_EQ(menu.serverListCache.size(), 5u) << "the two broken rows are skipped";
  EXPECT_EQ(menu.serverListStatus->text, "");

  const Object* alpha = Card(menu, 0);
  EXPECT_EQ(alpha->name, Address(answering.port));
  EXPECT_EQ(Part(alpha, 0), "<b>Alpha</b>");
  EXPECT_FALSE(ChildComponent<Text>(alpha->transform(), 0)->supportRichText) << "the title reads as written";
  EXPECT_EQ(Part(alpha, 1), "3/16");
  // Stripping takes away the tags the menu adds itself. The size tag from the row is still there
  // afterwards, so it is shown as text and does not change the label's size.
  const std::string info = RichText::StripTags(Part(alpha, 2));
  EXPECT_TRUE(info.starts_with("v1.0.0 - <size=40>EU</size> - ")) << info;
  EXPECT_TRUE(info.ends_with("ms")) << info;
  EXPECT_EQ(JoinLabel(alpha), "JOIN");
  EXPECT_TRUE(Join(alpha)->interactable);

  EXPECT_EQ(JoinLabel(Card(menu, 1)), "FULL");
  EXPECT_FALSE(Join(Card(menu, 1))->interactable);
  EXPECT_EQ(JoinLabel(Card(menu, 2)), "<color=grey><size=14>UPDATE</size></color>");
  EXPECT_EQ(ChildComponent<Text>(Card(menu, 2)->transform(), 2)->color, Color(1.f, 0.f, 0.f, 1.f));
  // Echo is full as well, since 08/8 is eight of eight, yet its label names the ping: a server
  // that does not answer is reported before a full one.
  for (size_t silentCard : {3u, 4u}) {
    EXPECT_EQ(JoinLabel(Card(menu, silentCard)), "<color=grey><size=12>HIGH PING!</size></color>");
    EXPECT_FALSE(Join(Card(menu, silentCard))->interactable);
    EXPECT_NE(Part(Card(menu, silentCard), 2).find("<color=#FF0000>999ms</color>"), std::string::npos);
  }
  // Delta and Echo share one address, so a single probe serves both cards.
  EXPECT_EQ(silent.Read(), 1) << "a server listed twice is probed once a load";

  // The next load comes 5 s after this one ended, and probes the silent server once more.
  Step(240);
  // After 240 frames the pause is not over, and the next request must come within 120 more.
  EXPECT_EQ(RequestsFor("/serverlist").size(), 1u);
  ASSERT_TRUE(StepUntilReal([&] { return RequestsFor("/serverlist").size() == 2u; }, 120));
  // The silent port counts across loads, so 2 means one probe for each of them.
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu) && silent.Read() == 2; }));
  EXPECT_EQ(menu.serverListCache.size(), 5u) << "the old cards made way for new ones";
  EXPECT_EQ(Card(menu, 0)->name, Address(answering.port));

  // Goes through a real pointer click, unlike the direct event used in the next test, so the
  // button must also be reachable on the screen.
  Click(PointOn("Join Button"));
  const CustomNetworkManager* manager = CustomNetworkManager::Instance();
  EXPECT_TRUE(NetworkClient::active()) << "the join goes through the menu's join";
  EXPECT_EQ(manager->networkAddress, "127.0.0.1");
  EXPECT_EQ(manager->transport->port, answering.port);
  // The log shows only the beginning of the address.
  EXPECT_TRUE(Logged("[Menu] Joining - <b>Alpha</b> - (127.0..) - <size=40>EU</size>"));
  // The client's state is shared by the whole program, so the connection is closed before the next
  // test checks it.
  menu.Disconnect();
}

// One menu goes through three loads in a row. Each new reply is scripted while the menu waits, and
// the number of requests tells which load a check belongs to.
TEST_F(ServerList, AFailedRequestShowsItsErrorANothingListedReplyShowsNoServerAndAnEmptyCounterRefusesTheJoin) {
  service.Script("POST", "/serverlist", {500, "down"});
  MenuControl& menu = OpenServerList();
  ASSERT_TRUE(StepUntilReal([&] { return Loaded(menu); }));
  EXPECT_EQ(menu.serverListStatus->text, "ERR: HTTP 500 Internal Server Error");
  EXPECT_TRUE(menu.serverListCache.empty());

  // The reply has a field separator but no row marker, so it holds no server.
  service.Script("POST", "/serverlist", {200, "one row" + D + "without a marker"});
  // The limit of 1200 frames leaves room for the pause before the next load as well as for the
  // load itself.
  ASSERT_TRUE(StepUntilReal([&] { return RequestsFor("/serverlist").size() == 2u && Loaded(menu); }, 1200));
  EXPECT_EQ(menu.serverListStatus->text, "NO SERVER");

  service.Script("POST", "/serverlist", {200, Row("Alpha", answering.port, "1/16")});
  ASSERT_TRUE(StepUntilReal([&] { return RequestsFor("/serverlist").size() == 3u && Loaded(menu); }, 1200));
  ASSERT_EQ(JoinLabel(Card(menu, 0)), "JOIN");
  // The card still says JOIN, since an empty energy counter does not change the list. The refusal
  // comes only when the button is pressed.
  GameSettings::PlayCharge.Write(0);
  Join(Card(menu, 0))->onClick.Invoke();
  EXPECT_FALSE(NetworkClient::active()) << "joining from the list takes play energy";

  // Away from the panel no load starts.
  input.TapKey(KeyCode::Escape);
  // 400 frames are longer than the pause between two loads, so a menu that still refreshed would
  // have sent a fourth request.
  Step(400);
  EXPECT_EQ(RequestsFor("/serverlist").size(), 3u);
}
}  // namespace
