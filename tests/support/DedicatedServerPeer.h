#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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
