#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "content/Autoplay.h"
#include "content/GameLaunch.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "tests/support/Peer.h"

// A dedicated server's peer on the shipped scenes: its configuration file `config` in its
// home, then the start-up scene, whose menu's auto-run reads the file and hosts at once.
inline std::unique_ptr<Peer> StartDedicatedServer(const std::string& config) {
  auto server = std::make_unique<Peer>("server", [] {
    Application::platform = RuntimePlatform::DedicatedServer;
    Application::deviceUniqueIdentifier = "device-server";
  });
  server->Run([&] {
    const std::filesystem::path game = server->home() / "game";
    std::filesystem::create_directories(game / "Data");
    Application::dataPath = (game / "Data").string();
    Application::persistentDataPath = (server->home() / "persistent").string();
    std::ofstream(game / "ServerConfig.txt") << config;
    RegisterGameContent();
    SceneManager::LoadScene(0);
  });
  return server;
}

// A headless client on `client` that joins the server on this machine's `port` and plays
// there through autoplay, as `hedgerow --headless --autoplay --join` does.
inline void JoinWithAutoplay(Peer& client, int port) {
  client.Run([&] {
    Application::dataPath = (client.home() / "Data").string();
    Application::persistentDataPath = (client.home() / "persistent").string();
    Application::deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
    std::filesystem::create_directories(Application::dataPath);
    GameLaunch::AcceptTerms();
    GameLaunch{.join = "127.0.0.1:" + std::to_string(port)}.Start();
    Autoplay::Begin();
  });
}
