// The real dedicated server process, started on a free loopback port from its own home
// folder and stopped with SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ChildProcess.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct ServerHome {
  fs::path path = fs::temp_directory_path() / ("hedgerow-server-home-" + std::to_string(::getpid()));
  ServerHome() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~ServerHome() { fs::remove_all(path); }
};

TEST(DedicatedServer, HostsFromItsConfigurationAndStopsCleanlyOnSigterm) {
  ServerHome home;
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  {
    std::ofstream config(home.path / "ServerConfig.txt");
    config << "starting port = " << port << "\nmatch map = Durareze\nmax players = 6\n";
  }
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", home.path.string()});
  ASSERT_TRUE(server.started());
  EXPECT_TRUE(server.WaitForLine("[NetworkManager] Server Started.", 60s));
  EXPECT_TRUE(server.Printed("[auto-run server] " + (home.path / "ServerConfig.txt").string() + " Loaded."));
  EXPECT_TRUE(server.Printed("[auto-run server] Running server on Match & port " + std::to_string(port)));
  EXPECT_TRUE(server.WaitForLine("[MenuControl] imported (Durareze) map from resources.", 5s));
  EXPECT_TRUE(fs::exists(home.path / "editor" / "Durareze" / "Map.txt"));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(30s), 0);
  EXPECT_TRUE(server.Printed("[hedgerow-server] stopped"));
  // The server's own player is armed from the default loadouts, stored as the menu passed.
  std::ifstream settings(home.path / "persistent" / "settings.txt");
  const std::string stored((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
  EXPECT_NE(stored.find("MyClass\tassault"), std::string::npos) << stored;
  EXPECT_NE(stored.find("assault\tprimary(4)sidearm(0)"), std::string::npos) << stored;
}

int CountLines(const ChildProcess& process, const std::string& fragment) {
  int count = 0;
  for (const std::string& line : process.Lines()) count += line.find(fragment) != std::string::npos ? 1 : 0;
  return count;
}

// A dedicated server hosting Durareze on a free loopback port from the folder "server" of
// its home, and headless clients that join it, each from a folder of its own. Tests of
// joining and of the match's course keep to a couple of bots, which is all they need.
struct JoinableServer {
  ServerHome home;
  int port = FreeUdpPort();
  std::string address = "127.0.0.1:" + std::to_string(port);
  std::unique_ptr<ChildProcess> server;

  // `moreConfig` goes into the configuration file after the port and the map.
  bool Start(const std::string& moreConfig = "") {
    fs::create_directories(home.path / "server");
    {
      std::ofstream config(home.path / "server" / "ServerConfig.txt");
      config << "starting port = " << port << "\nmatch map = Durareze\n" << moreConfig;
    }
    server = std::make_unique<ChildProcess>(HEDGEROW_SERVER_PATH,
                                            std::vector<std::string>{"--home", (home.path / "server").string()});
    return port > 0 && server->WaitForLine("[NetworkManager] Server Started.", 60s);
  }

  // With lines to say, the client plays by itself and types them once deployed.
  std::unique_ptr<ChildProcess> Join(const std::string& folder, bool autoplay = false,
                                     const std::vector<std::string>& say = {}) const {
    std::vector<std::string> arguments{"--headless", "--home", (home.path / folder).string(), "--join", address};
    if (autoplay || !say.empty()) arguments.push_back("--autoplay");
    for (const std::string& line : say) arguments.insert(arguments.end(), {"--say", line});
    return std::make_unique<ChildProcess>(HEDGEROW_CLIENT_PATH, arguments);
  }
};

// How soon a client deploys is bench/join's figure; here a loaded machine may take its time.
TEST(DedicatedServer, TwoHeadlessAutoplayClientsJoinLoadTheOfficialMapPickATeamDeployAndWalk) {
  JoinableServer host;
  ASSERT_TRUE(host.Start("max bots = 2\nwait time = 1\n"));
  const auto first = host.Join("a", true), second = host.Join("b", true);
  for (ChildProcess* client : {first.get(), second.get()}) {
    EXPECT_TRUE(client->WaitForLine("[PlayerControl] loading (Durareze) map from resources.", 60s));
    EXPECT_TRUE(client->WaitForLine("switched to", 60s)) << "asked to pick a team, it joined one";
    EXPECT_TRUE(client->WaitForLine(" deployed at ", 60s)) << "it logs its deploy";
  }
  for (ChildProcess* client : {first.get(), second.get()})
    EXPECT_TRUE(client->WaitForLine(" walked 10 m from its deploy", 60s)) << "it walks by the stick and the look";
  EXPECT_EQ(CountLines(*host.server, "Respawning.."), 2) << "the host deployed both";
  for (const std::string& line : host.server->Lines())
    EXPECT_FALSE(line.find("Warning:") != std::string::npos && line.find("Player") != std::string::npos) << line;
  host.server->Signal(SIGTERM);
  EXPECT_EQ(host.server->WaitForExit(30s), 0);
  for (ChildProcess* client : {first.get(), second.get()}) {
    client->Signal(SIGTERM);
    EXPECT_EQ(client->WaitForExit(30s), 0);
  }
}

TEST(DedicatedServer, MaxPlayersOfOneLetsOneClientInAndTellsTheNextWhoExitsWithAFailure) {
  JoinableServer host;
  ASSERT_TRUE(host.Start("max players = 1\nmax bots = 2\n"));
  const auto first = host.Join("a");
  EXPECT_TRUE(first->WaitForLine("[PlayerControl] loading (Durareze) map from resources.", 60s))
      << "the server's own player takes no place";
  const auto second = host.Join("b");
  EXPECT_EQ(second->WaitForExit(60s), 4);
  EXPECT_TRUE(second->Printed("[hedgerow] the host at " + host.address + " refused to let us join: The server is full."));
  EXPECT_TRUE(host.server->Printed("connection limit of 1 reached; refused 127.0.0.1"));
  for (ChildProcess* process : {first.get(), host.server.get()}) {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(30s), 0);
  }
}

// Waits until `fragment` has been printed `times` times.
bool WaitForCount(const ChildProcess& process, const std::string& fragment, int times, std::chrono::seconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (CountLines(process, fragment) < times) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

TEST(DedicatedServer, AOneMinuteMatchEndsStopsTheHostAndTheNextMatchIsHostedWhileTheClientReturnsToItsMenu) {
  JoinableServer host;
  ASSERT_TRUE(host.Start("max time = 1\nwait time = 1\nmax bots = 2\n"));
  ChildProcess& server = *host.server;
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server scene changed: Match", 30s));
  const auto matchStart = std::chrono::steady_clock::now();
  const auto client = host.Join("client");
  ASSERT_TRUE(client->WaitForLine("switched to", 60s));

  ASSERT_TRUE(server.WaitForLine("new xp added, total score:", 120s));
  const auto matchEnd = std::chrono::steady_clock::now();
  EXPECT_GE(matchEnd - matchStart, 60s) << "a second of waiting and a minute of play";
  EXPECT_TRUE(client->WaitForLine("new xp added, total score:", 10s)) << "the client ends the match on its own clock";
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server disconnected: localhost", 30s));
  EXPECT_GE(std::chrono::steady_clock::now() - matchEnd, 5900ms) << "the host stops 6 s after the end";

  EXPECT_TRUE(WaitForCount(server, "[NetworkManager] Server Started.", 2, 30s)) << "the menu hosts the next match";
  EXPECT_EQ(CountLines(server, "[auto-run server] Running server on Match & port " + std::to_string(host.port)), 2);
  EXPECT_TRUE(client->WaitForLine("[NetworkManager] Client disconnected.", 30s));
  EXPECT_TRUE(WaitForCount(*client, "[Menu] RAM: ", 2, 30s)) << "the client's menu stands again";
  for (const ChildProcess* process : {&server, client.get()}) {
    EXPECT_FALSE(process->Printed("a second NetworkManager")) << "the menu loaded again keeps the session object";
    EXPECT_FALSE(process->Printed("sent without an active")) << "what the stop takes down sends nothing more";
  }

  for (ChildProcess* process : {&server, client.get()}) {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(30s), 0);
  }
}

// The operator's code makes a player an admin, whose "/debug" switches the debug console on
// its own device; a plain player's "/debug" is refused by the server and switches nothing.
// Nobody logs the code.
TEST(DedicatedServer, AnAdminByTheCodeSwitchesTheDebugConsoleAndAPlainPlayerCannot) {
  JoinableServer host;
  // A machine busy with the rest of the suite must not get a client kicked for its ping.
  ASSERT_TRUE(host.Start("wait time = 1\nadmin code = 4821\nmax ping = 100000\nmax bots = 2\n"));
  const auto admin = host.Join("admin", true, {"/4821", "/debug"});
  const auto plain = host.Join("plain", true, {"/debug"});
  for (ChildProcess* client : {admin.get(), plain.get()}) ASSERT_TRUE(client->WaitForLine(" deployed at ", 90s));
  EXPECT_TRUE(host.server->WaitForLine(" got admin with code.", 30s));
  EXPECT_TRUE(admin->WaitForLine("[autoplay] typed chat line 2", 30s));
  EXPECT_TRUE(admin->WaitForLine("Warning: [Logger] Enabled debug", 10s)) << "the admin's console is on";
  EXPECT_TRUE(plain->WaitForLine("[autoplay] typed chat line 1", 30s));
  // The admin's reply came within this wait; the plain player's would have too.
  std::this_thread::sleep_for(3s);
  EXPECT_FALSE(plain->Printed("[Logger] Enabled debug")) << "a plain player's console stays off";
  for (const ChildProcess* process : {admin.get(), plain.get(), host.server.get()})
    for (const std::string& line : process->Lines()) EXPECT_EQ(line.find("4821"), std::string::npos) << line;
  for (ChildProcess* process : {admin.get(), plain.get(), host.server.get()}) {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(30s), 0);
  }
}

TEST(DedicatedServer, HostsAConquestOfBotsForBothSidesWhoTakeFlagsWhileAnAutoplayClientStaysConnected) {
  JoinableServer host;
  // A machine busy with the rest of the suite must not get the client kicked for its ping.
  ASSERT_TRUE(host.Start("max bots = 16\nwait time = 1\nmatch type = conquest\nmax ping = 100000\n"));
  const auto client = host.Join("a", true);
  ASSERT_TRUE(client->WaitForLine(" deployed at ", 60s));
  std::this_thread::sleep_for(120s);
  ChildProcess& server = *host.server;
  EXPECT_GE(CountLines(server, " joins Red."), 6);
  EXPECT_GE(CountLines(server, " joins Blue."), 6);
  EXPECT_GE(CountLines(server, "[MapManager] flag "), 1) << "a flag changed hands";
  for (const std::string& line : server.Lines()) EXPECT_EQ(line.find("Error:"), std::string::npos) << line;
  const bool left = server.Printed("[NetworkManager] Server disconnected: 127.0.0.1");
  EXPECT_FALSE(left) << "the client stayed the whole time";
  if (left)
    for (const std::string& line : server.Lines())
      if (line.find("Warning:") != std::string::npos || line.find("disconnect") != std::string::npos) ADD_FAILURE() << line;
  EXPECT_FALSE(client->Printed("[NetworkManager] Client disconnected."));
  for (ChildProcess* process : {&server, client.get()}) {
    process->Signal(SIGTERM);
    EXPECT_EQ(process->WaitForExit(30s), 0);
  }
}

TEST(DedicatedServer, WritesTheConfigurationTemplateWhenThereIsNone) {
  ServerHome home;
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", home.path.string()});
  EXPECT_TRUE(server.WaitForLine("[auto-run server] extracted ServerConfig.txt template", 60s));
  EXPECT_TRUE(fs::exists(home.path / "ServerConfig.txt"));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(30s), 0);
}
}  // namespace
