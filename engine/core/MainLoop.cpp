/*
 * Runs engine frames against a steady clock, passing each the real time since the previous one
 * began and sleeping until the next deadline.
 */
#include "engine/core/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"

int TargetFrameRate() { return Application::targetFrameRate > 0 ? Application::targetFrameRate : kDefaultFrameRate; }

void RunMainLoop(Engine& engine, const std::function<bool()>& stop, const std::function<int()>& frameRate) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto nextFrame = last;
  while (!stop() && !Application::quitRequested) {
    const auto now = Clock::now();
    engine.Frame(std::chrono::duration<float>(now - last).count());
    last = now;
    // At least 1, so a zero or negative rate cannot break the division.
    const auto framePeriod = std::chrono::duration<double>(1.0 / std::max(1, frameRate()));
    // Counted from the previous deadline, so small oversleeps do not add up.
    nextFrame += std::chrono::duration_cast<Clock::duration>(framePeriod);
    // After a long stall, pace from now instead of racing to catch up.
    if (nextFrame < Clock::now()) nextFrame = Clock::now();
    std::this_thread::sleep_until(nextFrame);
  }
}
