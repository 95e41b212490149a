#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "content/Autoplay.h"
#include "apps/client/ClientOptions.h"
#include "apps/client/ClientViews.h"
#include "content/GameLaunch.h"
#include "apps/common/ProgramSetup.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/imgui_overlay/ImGuiOverlay.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/QualitySettings.h"
#include "frontend/OnlineServices.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) { stopRequested = 1; }

// Exit codes: 0 done, 1 the view or the screenshot failed, 2 a bad command line, 3 no window,
// 4 the host refused the join (GameLaunch::REFUSED_EXIT_CODE).
int Run(const ClientOptions& options, const char* argv0) {
  Application::platform = RuntimePlatform::Desktop;
  EngineOptions engineOptions;
  engineOptions.peerName = "client";
  engineOptions.settingsFile = SetUpProgramPaths(options.home, argv0);
  Engine engine(engineOptions);
  RegisterBuiltinResources();

  std::unique_ptr<DesktopPlatform> platform;
  if (!options.headless) {
    DesktopOptions desktop;
    desktop.window = {"hedgerow", options.width, options.height, options.fullScreen};
    desktop.font = options.font;
    platform = DesktopPlatform::Start(engine, desktop);
    if (!platform) {
      std::fprintf(stderr, "hedgerow: no window could be opened (try --headless)\n");
      return 3;
    }
    platform->overlay().visible = options.overlay;
    // Fire on the primary mouse button, aim on the secondary, as the on-screen buttons do.
    VirtualInput::BindKey("Q", KeyCode::Mouse0);
    VirtualInput::BindKey("E", KeyCode::Mouse1);
  }
  // A screenshot run takes frames as fast as they come.
  if (options.screenshot) QualitySettings::vSyncCount = 0;

  const std::string view = options.join ? std::string("menu")
                                        : (options.view.empty() ? std::string(ClientViews::kDefault) : options.view);
  if (options.services) OnlineServices::webRoot = *options.services;
  if (options.lan) OnlineServices::lanAddress = *options.lan;
  // A run without a window has no one to show the terms to.
  if (options.acceptTerms || options.headless) GameLaunch::AcceptTerms();
  std::function<bool()> ready;
  if (options.join) {
    // A player left to autoplay plays every match of the host, one after the other.
    GameLaunch{.join = options.join, .rejoin = options.autoplay}.Start();
    ready = GameLaunch::Arrived;
  } else {
    const ClientViews::View* chosen = ClientViews::Find(view);
    if (!chosen) {
      std::fprintf(stderr, "hedgerow: no view named \"%s\"\n", view.c_str());
      return 1;
    }
    if (!chosen->start()) {
      std::fprintf(stderr, "hedgerow: the view \"%s\" could not start\n", view.c_str());
      return 1;
    }
    ready = chosen->ready;
  }
  if (options.autoplay) Autoplay::Begin({.say = options.say});
  Log::Info("[hedgerow] started into " + view + (options.headless ? " without a window" : ""));

  bool failed = false;
  bool done = false;
  if (options.screenshot)
    platform->RequestScreenshot(*options.screenshot, ready, *options.after, [&](bool written) {
      failed = !written;
      done = true;
    });
  // A view that never finishes loading fails the run instead of leaving a picture of the
  // loading.
  auto gaveUpWaiting = [&] {
    if (!options.screenshot || !platform->screenshotWaitsForReady() || Time::realtimeAsDouble < options.readyWithin)
      return false;
    std::fprintf(stderr, "hedgerow: the view \"%s\" was not ready within %g s; no screenshot written\n", view.c_str(),
                 options.readyWithin);
    failed = true;
    return true;
  };
  const double quitAt = options.after && !options.screenshot ? *options.after : -1.0;
  // The menu's frame-rate setting takes effect from the next frame.
  RunMainLoop(
      engine,
      [&] {
        return stopRequested != 0 || done || gaveUpWaiting() || (quitAt >= 0.0 && Time::realtimeAsDouble >= quitAt);
      },
      [&] { return options.screenshot ? 1000 : TargetFrameRate(); });
  platform.reset();
  Log::Info("[hedgerow] stopped");
  return failed ? 1 : Application::exitCode;
}
}  // namespace

int main(int argc, char** argv) {
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGINT, RequestStop);
  Log::SetEcho(true);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const ClientOptionsResult parsed = ParseClientOptions(arguments);
  if (!parsed.options) {
    std::fprintf(stderr, "hedgerow: %s\n%s", parsed.error.c_str(), ClientUsage());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(ClientUsage(), stdout);
    return 0;
  }
  return Run(*parsed.options, argv[0]);
}
