// Frame time of the desktop client's demo view: scene, UI and presentation, on whatever GL
// the display offers. The figure to track is Mesa's software renderer:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" build/bench/bench_client_frame
// It is a figure to follow, not a limit. Without a display the benchmark reports why and
// measures nothing.
#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include "apps/client/demo/DemoView.h"
#include "engine/core/Engine.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/render/QualitySettings.h"

namespace {
constexpr float kFrame = 1.f / 60.f;

void DemoViewFrame(benchmark::State& state) {
  Engine engine;
  DesktopOptions options;
  options.window = {"hedgerow frame benchmark", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    false};
  const std::unique_ptr<DesktopPlatform> platform = DesktopPlatform::Start(engine, options);
  if (!platform) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  QualitySettings::vSyncCount = 0;
  DemoView::Build();
  // The first frames upload every mesh, texture and glyph.
  engine.Advance(0.25f, kFrame);
  for (auto _ : state) {
    engine.Frame(kFrame);
    glFinish();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
}  // namespace

BENCHMARK(DemoViewFrame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
