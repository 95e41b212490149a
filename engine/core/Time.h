#pragma once
#include <cstdint>

// Per-peer clock values, written by the engine loop at the start of each frame and
// of each fixed step. Game time is scaled by timeScale; unscaled and realtime are not.
struct Time {
  static inline thread_local float deltaTime = 0.f;
  static inline thread_local float unscaledDeltaTime = 0.f;
  static inline thread_local float fixedDeltaTime = 0.02f;
  static inline thread_local float fixedUnscaledDeltaTime = 0.02f;
  static inline thread_local float maximumDeltaTime = 1.f / 3.f;
  static inline thread_local float time = 0.f;
  static inline thread_local float fixedTime = 0.f;
  static inline thread_local float unscaledTime = 0.f;
  static inline thread_local float realtimeSinceStartup = 0.f;
  static inline thread_local float timeScale = 1.f;
  static inline thread_local int64_t frameCount = 0;
  // The same clocks in double, for waits that must not drift over a long match.
  static inline thread_local double timeAsDouble = 0.0;
  static inline thread_local double realtimeAsDouble = 0.0;
  static inline thread_local bool inFixedTimeStep = false;
};
