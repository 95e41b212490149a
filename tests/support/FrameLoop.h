#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Engine.h"

// Frames of `frameSeconds` on the engine until `done` holds or `maxFrames` have passed;
// between frames the collision bake's worker gets a millisecond of real time.
inline bool FramesUntil(Engine& engine, const std::function<bool()>& done, int maxFrames = 3000,
                        float frameSeconds = 1.f / 60.f) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine.Frame(frameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}
