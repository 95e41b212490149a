// Frame time of the desktop client's demo view and of a match on Durareze hosted by the
// client itself: scene, UI and presentation, on whatever GL the display offers. The figure to track is Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_client_frame
// It is a figure to follow, not a limit. Without a display the benchmark reports why and
// measures nothing.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>

#include "apps/common/ProgramSetup.h"
#include "content/GameLaunch.h"

#include "apps/client/demo/DemoView.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/render/QualitySettings.h"

namespace {
constexpr float kFrame = 1.f / 60.f;

// Opens a window of the benchmark's size on `engine`, lets `build` make the view, runs
// `warmUp` seconds of frames, then times one frame per iteration.
void TimeFrames(benchmark::State& state, Engine& engine, const std::function<void()>& build, float warmUp) {
  DesktopOptions options;
  options.window = {"hedgerow frame benchmark", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    false};
  const std::unique_ptr<DesktopPlatform> platform = DesktopPlatform::Start(engine, options);
  if (!platform) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  QualitySettings::vSyncCount = 0;
  build();
  engine.Advance(warmUp, kFrame);
  for (auto _ : state) {
    engine.Frame(kFrame);
    glFinish();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void DemoViewFrame(benchmark::State& state) {
  Engine engine;
  // The first frames upload every mesh, texture and glyph.
  TimeFrames(state, engine, [] { DemoView::Build(); }, 0.25f);
}

void MatchViewFrame(benchmark::State& state) {
  const auto home = std::filesystem::temp_directory_path() / "hedgerow-bench-match";
  std::filesystem::remove_all(home);
  EngineOptions engineOptions;
  engineOptions.settingsFile = SetUpProgramPaths(home, "hedgerow");
  {
    Engine engine(engineOptions);
    // Hosting, loading the map and baking its ground take a few seconds of frames.
    TimeFrames(
        state, engine,
        [] {
          GameLaunch::AcceptTerms();
          GameLaunch{.hostMatchOn = "Durareze"}.Start();
        },
        8.f);
  }
  std::filesystem::remove_all(home);
}
}  // namespace

BENCHMARK(MatchViewFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DemoViewFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
