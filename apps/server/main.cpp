#include <csignal>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }
}  // namespace

int main() {
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  Log::SetEcho(true);
  Engine engine;
  Log::Info("[hedgerow-server] started");
  RunMainLoop(engine, [] { return stopRequested != 0; }, 60);
  Log::Info("[hedgerow-server] stopped");
  return 0;
}
