// The real dedicated server process, started on a free loopback port from its own home
// folder and stopped with SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>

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
}

TEST(DedicatedServer, TwoHeadlessClientsJoinLoadTheOfficialMapAndPickATeam) {
  ServerHome home;
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  fs::create_directories(home.path / "server");
  {
    std::ofstream config(home.path / "server" / "ServerConfig.txt");
    config << "starting port = " << port << "\nmatch map = Durareze\n";
  }
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", (home.path / "server").string()});
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server Started.", 60s));
  const std::string address = "127.0.0.1:" + std::to_string(port);
  ChildProcess first(HEDGEROW_CLIENT_PATH, {"--headless", "--home", (home.path / "a").string(), "--join", address});
  ChildProcess second(HEDGEROW_CLIENT_PATH, {"--headless", "--home", (home.path / "b").string(), "--join", address});
  for (ChildProcess* client : {&first, &second}) {
    EXPECT_TRUE(client->WaitForLine("[PlayerControl] loading (Durareze) map from resources.", 60s));
    EXPECT_TRUE(client->WaitForLine("switched to", 60s)) << "asked to pick a team, it joined one";
  }
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(30s), 0);
  for (ChildProcess* client : {&first, &second}) {
    client->Signal(SIGTERM);
    EXPECT_EQ(client->WaitForExit(30s), 0);
  }
}

TEST(DedicatedServer, MaxPlayersOfOneLetsOneClientInAndTellsTheNextWhoExitsWithAFailure) {
  ServerHome home;
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  fs::create_directories(home.path / "server");
  {
    std::ofstream config(home.path / "server" / "ServerConfig.txt");
    config << "starting port = " << port << "\nmatch map = Durareze\nmax players = 1\n";
  }
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", (home.path / "server").string()});
  ASSERT_TRUE(server.WaitForLine("[NetworkManager] Server Started.", 60s));
  const std::string address = "127.0.0.1:" + std::to_string(port);
  ChildProcess first(HEDGEROW_CLIENT_PATH, {"--headless", "--home", (home.path / "a").string(), "--join", address});
  EXPECT_TRUE(first.WaitForLine("[PlayerControl] loading (Durareze) map from resources.", 60s))
      << "the server's own player takes no place";
  ChildProcess second(HEDGEROW_CLIENT_PATH, {"--headless", "--home", (home.path / "b").string(), "--join", address});
  EXPECT_EQ(second.WaitForExit(60s), 4);
  EXPECT_TRUE(second.Printed("[hedgerow] the host at " + address + " refused to let us join: The server is full."));
  EXPECT_TRUE(server.Printed("connection limit of 1 reached; refused 127.0.0.1"));
  for (ChildProcess* process : {&first, &server}) {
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
