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

TEST(DedicatedServer, WritesTheConfigurationTemplateWhenThereIsNone) {
  ServerHome home;
  ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", home.path.string()});
  EXPECT_TRUE(server.WaitForLine("[auto-run server] extracted ServerConfig.txt template", 60s));
  EXPECT_TRUE(fs::exists(home.path / "ServerConfig.txt"));
  server.Signal(SIGTERM);
  EXPECT_EQ(server.WaitForExit(30s), 0);
}
}  // namespace
