// The shipped menu's LAN list: the row it makes of each answer, and a real search on
// 127.0.0.1 that finds a host advertising there and joins it.
#include <gtest/gtest.h>

#include "engine/core/ChildComponent.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/Transport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/MenuLanDiscovery.h"
#include "match/CustomNetworkDiscovery.h"
#include "match/CustomNetworkManager.h"
#include "tests/frontend/OnlineMenu.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NetFixtures.h"
#include "tests/support/Peer.h"

namespace {
// Helpers that read the LAN list through its single row, whose children are the map name, the
// player count, the version and the join button, in that order.
struct LanList : OnlineMenu {
  // Searches a port of its own, where only the test's host may answer.
  CustomNetworkDiscovery* OpenMenuSearchingOn(int port) {
    // The search component is there only after the menu has opened, and its port must be set
    // before the LAN panel shows, because showing the panel starts the search.
    OpenMenu();
    auto* search = Object::FindObjectOfType<CustomNetworkDiscovery>();
    if (search) search->serverBroadcastListenPort = static_cast<uint16_t>(port);
    return search;
  }
  // Searches a free port where no host advertises, so the test can hand in its answers directly.
  MenuLanDiscovery* OpenLanList() {
    OpenMenuSearchingOn(FreeUdpPort());
    Open("PLAY ONLINE Button");
    Open("LAN GAMES Button");
    return Object::FindObjectOfType<MenuLanDiscovery>();
  }
  // The default version is the one the menu accepts as its own; pass another to get a row that
  // cannot be joined.
  static DiscoveryResponse Answer(const std::string& map, int players, int places, const std::string& version = "1.0.0") {
    DiscoveryResponse answer;
    answer.matchPort = 7777;
    answer.mapName = map;
    answer.version = version;
    answer.curPlayers = players;
    answer.maxPlayers = places;
    return answer;
  }
  // Gives null unless there is exactly one row, so a second row makes the checks built on this
  // fail too.
  static Object* Row(const MenuLanDiscovery& lan) {
    return lan.servers_list_cache.size() == 1 ? lan.servers_list_cache.front().get() : nullptr;
  }
  static Text* Part(const MenuLanDiscovery& lan, int index) {
    Object* row = Row(lan);
    return row ? ChildComponent<Text>(row->transform(), index) : nullptr;
  }
  static Button* Join(const MenuLanDiscovery& lan) {
    Object* row = Row(lan);
    return row ? ChildComponent<Button>(row->transform(), 3) : nullptr;
  }
  static std::string JoinLabel(const MenuLanDiscovery& lan) {
    Button* join = Join(lan);
    return join ? ChildComponent<Text>(join->transform(), 0)->text : "<none>";
  }
};

TEST_F(LanList, TheRowShowsTheLatestAnswerOnlyAndIsWipedHalfAMinuteAfterTheLast) {
  MenuLanDiscovery* lan = OpenLanList();
  ASSERT_NE(lan, nullptr);
  EXPECT_TRUE(Logged("[LanDiscovery] started discovery."));
  EXPECT_TRUE(lan->discoveryStatus->gameObject().activeSelf());

  // Calls the handler directly with an answer and a sender address, so no packet is involved.
  lan->OnDiscoveredServer(Answer("<color=red>DURAREZE</color>", 3, 8), "127.0.0.2");
  Step();
  ASSERT_NE(Row(*lan), nullptr);
  EXPECT_EQ(Row(*lan)->name, "_Server_List_1");
  EXPECT_FALSE(lan->discoveryStatus->gameObject().activeSelf());
  EXPECT_EQ(Part(*lan, 0)->text, "<color=red>DURAREZE</color>");
  EXPECT_FALSE(Part(*lan, 0)->supportRichText) << "the host's map name reads as written";
  EXPECT_EQ(Part(*lan, 1)->text, "3/8");
  EXPECT_EQ(Part(*lan, 2)->text, "v1.0.0");
  EXPECT_EQ(Part(*lan, 2)->color, Color(0.f, 1.f, 0.f, 1.f));
  EXPECT_EQ(JoinLabel(*lan), "JOIN");
  EXPECT_TRUE(Join(*lan)->gameObject().activeSelf() && Join(*lan)->interactable);

  // Two hosts answering in turn: the one row shows each in its turn.
  lan->OnDiscoveredServer(Answer("HILL", 8, 8), "127.0.0.3");
  Step();
  ASSERT_EQ(lan->servers_list_cache.size(), 1u);
  EXPECT_EQ(Part(*lan, 0)->text, "HILL");
  EXPECT_EQ(JoinLabel(*lan), "FULL");
  // A full host keeps its button, greyed and disabled. A host of another version, further down,
  // has the button hidden.
  EXPECT_FALSE(Join(*lan)->interactable);
  EXPECT_EQ(ChildComponent<Text>(Join(*lan)->transform(), 0)->color, Color(0.5f, 0.5f, 0.5f, 0.6f));
  lan->OnDiscoveredServer(Answer("DURAREZE", 3, 8, "0.9.0"), "127.0.0.2");
  Step();
  EXPECT_EQ(Part(*lan, 0)->text, "DURAREZE");
  EXPECT_EQ(Part(*lan, 2)->text, "v0.9.0");
  EXPECT_EQ(Part(*lan, 2)->color, Color(1.f, 0.f, 0.f, 1.f));
  EXPECT_FALSE(Join(*lan)->gameObject().activeSelf()) << "another version can be seen, not joined";

  // At 60 frames a second this is 29 seconds after the last answer, when the row must still stand.
  // Two more seconds pass the half minute and it must be gone.
  Step(60 * 29);
  EXPECT_EQ(lan->servers_list_cache.size(), 1u);
  Step(60 * 2);
  EXPECT_TRUE(lan->servers_list_cache.empty());
  EXPECT_TRUE(Logged("[LanDiscovery] no lan server in sight.."));
  EXPECT_TRUE(lan->discoveryStatus->gameObject().activeSelf());

  input.TapKey(KeyCode::Escape);
  Step(30);
  EXPECT_TRUE(Logged("[LanDiscovery] stopped discovery.")) << "the search ends with its panel";
  EXPECT_FALSE(Object::FindObjectOfType<CustomNetworkDiscovery>()->isDiscovering());
}

TEST_F(LanList, ASearchOnLoopbackFindsAnAdvertisingHostAndJoinsItWithoutPlayEnergy) {
  NetTestLink link{.enet = true};
  Peer host("host");
  // The host's code runs inside the peer through Run, and only the two port numbers come back to
  // the menu's side.
  const auto [gamePort, discoveryPort] = host.Run([&] {
    auto* manager = AddSessionObject<CustomNetworkManager>(link, "host");
    // The row later reads 0/8: the places shown are one more than the connections allowed.
    manager->maxConnections = 7;
    EXPECT_TRUE(manager->StartServer());
    auto* discovery = manager->gameObject().AddComponent<CustomNetworkDiscovery>();
    // Port 0 lets the system choose a free port. The field is read again after advertising starts,
    // when it holds the real number.
    discovery->serverBroadcastListenPort = 0;
    discovery->serverName = [] { return std::string("DURAREZE - CONQUEST"); };
    EXPECT_TRUE(discovery->AdvertiseServer());
    return std::pair<uint16_t, uint16_t>(SessionPort(), discovery->serverBroadcastListenPort);
  });
  CustomNetworkDiscovery* search = OpenMenuSearchingOn(discoveryPort);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->broadcastAddress, "127.0.0.1");
  EXPECT_FALSE(search->isDiscovering()) << "nothing searches before the LAN panel shows";
  Open("PLAY ONLINE Button");
  Open("LAN GAMES Button");
  MenuLanDiscovery* lan = Object::FindObjectOfType<MenuLanDiscovery>();
  // The host moves on only when it is stepped, so each check steps it as well; otherwise it would
  // not answer the search.
  const auto heard = [&] {
    host.Step();
    return !lan->servers_list_cache.empty();
  };
  ASSERT_TRUE(StepUntilReal(heard, 600));
  EXPECT_EQ(Part(*lan, 0)->text, "DURAREZE - CONQUEST");
  EXPECT_EQ(Part(*lan, 1)->text, "0/8");
  ASSERT_EQ(JoinLabel(*lan), "JOIN");

  // With no charge left, the join below must still go through.
  GameSettings::PlayCharge.Write(0);
  Click(PointOn("Join Button"));
  EXPECT_TRUE(Logged("[LanDiscovery] joining (DURAREZE - CONQUEST) 127.0.0.1:" + std::to_string(gamePort)));
  EXPECT_FALSE(search->isDiscovering()) << "the search stops before the join";
  EXPECT_TRUE(lan->servers_list_cache.empty());
  // The port comes from the host's answer, which also gave it for the log line above.
  EXPECT_EQ(CustomNetworkManager::Instance()->transport->port, gamePort);
  EXPECT_TRUE(StepUntilReal(
      [&] {
        host.Step();
        // Counted inside the peer, where the server's connections are; the menu's side is only a
        // client.
        return host.Run([] { return NetworkServer::connections().size() == 1u; });
      },
      600))
      << "the host got the join";
  // The client leaves first, then the host stops its server.
  MenuControl::Instance->Disconnect();
  host.Run([] { NetworkManager::singleton->StopServer(); });
}
}  // namespace
