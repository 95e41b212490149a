// hedgerow-server: the dedicated server. It runs the game's scenes headless: the start-up
// scene, then the menu, whose auto-run reads "ServerConfig.txt" and hosts a match at once.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "apps/common/ProgramSetup.h"
#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/SceneManager.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path home;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--home" && i + 1 < argc) {
      home = argv[++i];
      continue;
    }
    std::fprintf(stderr, "hedgerow-server: unknown option %s\nusage: hedgerow-server [--home DIR]\n", argv[i]);
    return 2;
  }
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGPIPE, SIG_IGN);
  Log::SetEcho(true);
  Application::platform = RuntimePlatform::DedicatedServer;
  EngineOptions engineOptions;
  engineOptions.peerName = "server";
  engineOptions.settingsFile = SetUpProgramPaths(home, argv[0]);
  RegisterGameContent();
  {
    Engine engine(engineOptions);
    Log::Info("[hedgerow-server] started, data folder " + Application::dataPath);
    SceneManager::LoadScene(0);
    // The auto-run sets the target frame rate to the session's send rate.
    RunMainLoop(engine, [] { return stopRequested != 0; });
    Log::Info("[hedgerow-server] stopping");
  }
  Log::Info("[hedgerow-server] stopped");
  return 0;
}
