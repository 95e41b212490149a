#include "engine/desktop/ScreenshotWait.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/Time.h"

namespace {
// As the engine's own waits, so that frames that add up to the wait meet it.
constexpr double kTolerance = 1e-6;
}  // namespace

ScreenshotWait::ScreenshotWait(std::function<bool()> ready, float afterSeconds)
    : ready_(std::move(ready)), left_(afterSeconds) {}

bool ScreenshotWait::Frame(float unscaledSeconds) {
  if (!counting_) {
    // The frame that first finds the view ready starts the count; the time before it was loading.
    counting_ = !ready_ || ready_();
    if (counting_) {
      ready_ = nullptr;
      Log::Info("[Screenshot] ready after " + NumberText::Fixed(Time::realtimeAsDouble, 1) + " s");
    }
  } else {
    left_ -= std::min(unscaledSeconds, Time::maximumDeltaTime);
  }
  return counting_ && left_ <= kTolerance;
}
