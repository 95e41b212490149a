// hedgerow-server: the dedicated server. It runs the game's scenes headless: the start-up
// scene, then the menu, whose auto-run reads "ServerConfig.txt" and hosts a match at once.
#include <csignal>
#include <cstdio>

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
  const ProgramOptions options = ParseProgramOptions(argc, argv);
  for (const std::string& error : options.errors) std::fprintf(stderr, "hedgerow-server: %s\n", error.c_str());
  if (!options.errors.empty()) {
    std::fputs("usage: hedgerow-server [--home DIR]\n", stderr);
    return 2;
  }
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  std::signal(SIGPIPE, SIG_IGN);
  Log::SetEcho(true);
  Application::platform = RuntimePlatform::DedicatedServer;
  EngineOptions engineOptions;
  engineOptions.peerName = "server";
  engineOptions.settingsFile = SetUpProgramPaths(options, argv[0]);
  RegisterGameContent();
  int exitCode = 0;
  {
    Engine engine(engineOptions);
    Log::Info("[hedgerow-server] started, data folder " + Application::dataPath);
    SceneManager::LoadScene(0);
    RunMainLoop(engine, [] { return stopRequested != 0; }, 60);
    Log::Info("[hedgerow-server] stopping");
  }
  Log::Info("[hedgerow-server] stopped");
  return exitCode;
}
