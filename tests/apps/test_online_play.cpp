// Finding a game and a map as a player does, against stand-in web services on 127.0.0.1:
// the shipped menu downloads a community map from the library, the real dedicated server
// hosts it, and the menu joins that server from its card on the web server list.
#include <signal.h>

#include <fstream>

#include "engine/core/ChildComponent.h"
#include "engine/core/Scene.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/net/DiscoverySocket.h"
#include "engine/net/NetworkManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "tests/frontend/OnlineMenu.h"
#include "tests/support/ChildProcess.h"
#include "world/MapFolder.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
const std::string D = "\u2014";

std::string AsText(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

std::string Thumbnail() {
  Texture2D picture(60, 40, TextureFormat::RGB24, false);
  return AsText(ImageCodec::EncodeToJPG(picture, 80));
}

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ServerRow(const std::string& title, int port, const std::string& players) {
  return "1" + D + title + D + "127.0.0.1:" + std::to_string(port) + D + "x" + D + players + D +
         Application::version + D + "EU<br>";
}

using OnlinePlay = OnlineMenu;

TEST_F(OnlinePlay, AMapFromTheLibraryIsHostedByTheDedicatedServerThatTheMenuJoinsFromTheList) {
  Application::deviceUniqueIdentifier = "online-play-test";
  // The library offers one map: the official map's ground under a community name.
  const std::optional<MapFolder::Contents> durareze = MapFolder::Builtin("Durareze");
  ASSERT_TRUE(durareze);
  service.Respond("POST", "/maps/", [](const LocalHttpService::Request& request) {
    const bool list = request.form && !request.form->fields.empty() && request.form->fields[0].first == "list";
    return LocalHttpService::Reply{200, list ? "7" + D + "by Ann" + D + "Village" + D + "12" + D + "900000<br>" : "7"};
  });
  const auto serve = [&](const std::string& name, std::string body) {
    service.Script("GET", "/maps/resources/" + name, {200, std::move(body), "application/octet-stream"});
  };
  serve("7_m.txt", durareze->mapText);
  serve("7_h.jpg", AsText(durareze->heightMap));
  serve("7_c.jpg", AsText(durareze->colorMap));
  serve("7_t.jpg", Thumbnail());

  MenuControl& menu = OpenMenu();
  Open("PLAY ONLINE Button");
  Open("MAP LIBRARY Button");
  ASSERT_TRUE(StepUntilReal([&] { return !menu.mapListLoaded && menu.mapListCache.size() == 1u; }));
  Click("Download Button");
  ASSERT_TRUE(StepUntilReal([&] { return !menu.downloadingMap; }));
  const fs::path downloaded = MapFolder::MapsFolder() / "Village_7";
  ASSERT_TRUE(fs::exists(downloaded / "Thumbnail.jpg")) << "the map was downloaded";

  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  std::ofstream(home / "ServerConfig.txt") << "starting port = " << port << "\nmatch map = Village_7\nmax bots = 2\n";
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", home.string()});
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server Started.", 60s));
  ASSERT_TRUE(server.WaitForLine("[GameManager] ground built:", 60s));
  EXPECT_FALSE(server.Printed("is missing or incomplete")) << "the server hosts the downloaded map";
  EXPECT_FALSE(server.Printed("failed to get public ip")) << "no list service is no fault";

  // The list names the real server and one whose port never answers.
  DiscoverySocket silent;
  ASSERT_TRUE(silent.Open(static_cast<uint16_t>(FreeUdpPort()), false));
  service.Script("POST", "/serverlist",
                 {200, ServerRow("Village server", port, "1/16") + ServerRow("Silent", silent.port(), "0/16")});
  input.TapKey(KeyCode::Escape);
  Step(20);
  Open("PLAY ONLINE Button");
  Open("SERVER LIST Button");
  ASSERT_EQ(menu.currentMenu, MenuControl::SERVER_LIST_PANEL);
  // Frames at the pace of real time, so that the probe's frames measure the server's answer.
  ASSERT_TRUE(StepUntilReal(
      [&] { return !RequestsFor("/serverlist").empty() && !menu.serverListLoading && menu.serverListRefresh > 0.f; },
      600, 16ms));
  ASSERT_EQ(menu.serverListCache.size(), 2u);
  const auto joinLabel = [&](size_t card) {
    const Button* join = ChildComponent<Button>(menu.serverListCache[card]->transform(), 3);
    return ChildComponent<Text>(join->transform(), 0)->text;
  };
  // A server still starting on a busy machine may answer its first probe late; the list
  // loads and probes again every few seconds while it is open.
  ASSERT_TRUE(StepUntilReal(
      [&] { return !menu.serverListLoading && menu.serverListCache.size() == 2u && joinLabel(0) == "JOIN"; }, 2000,
      16ms))
      << "the real server answered a probe in time";
  EXPECT_EQ(joinLabel(1), "<color=grey><size=12>HIGH PING!</size></color>");

  Click("Join Button");
  EXPECT_TRUE(Logged("[Menu] Joining - Village server - (127.0..) - EU"));
  ASSERT_TRUE(StepUntilReal([&] { return Logged("[GameManager] ground built:"); }, 30000))
      << "the menu joined and built the match's ground";
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Match");
  EXPECT_EQ(FileText(home / std::string(MapFolder::RECEIVED_FOLDER) / "Map.txt"), FileText(downloaded / "Map.txt"))
      << "the host sent the downloaded map";

  MenuControl* none = MenuControl::Instance;
  EXPECT_EQ(none, nullptr);
  if (NetworkManager::singleton) NetworkManager::singleton->StopClient();
  Step(5);
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(30s), 0);
}
}  // namespace
