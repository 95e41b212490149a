#pragma once
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// A small, fast xorshift128 generator: the same seed gives the same sequence on every
// peer and build. Copying a source copies its state.
class RandomSource {
 public:
  RandomSource() { InitState(0); }
  explicit RandomSource(int seed) { InitState(seed); }
  // Seeded from the clock and the calling thread, for play that need not repeat.
  static RandomSource Unseeded();

  void InitState(int seed);

  uint32_t NextUInt();
  // A float in [0, 1], both ends included.
  float value();
  // Both ends included.
  float Range(float minInclusive, float maxInclusive);
  // maxExclusive is never returned; minInclusive when maxExclusive <= minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // Both ends included; minInclusive when maxInclusive <= minInclusive.
  int RangeInclusive(int minInclusive, int maxInclusive);
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();
  Vector3 onUnitSphere();
  // Uniformly distributed over all rotations.
  Quaternion rotation();

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  void Seed(uint64_t seed);

  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

// The current peer's random source: one per thread.
struct Random {
  static RandomSource& Source() { return source; }

  static void InitState(int seed) { source.InitState(seed); }
  static float value() { return source.value(); }
  static float Range(float minInclusive, float maxInclusive) { return source.Range(minInclusive, maxInclusive); }
  static int Range(int minInclusive, int maxExclusive) { return source.Range(minInclusive, maxExclusive); }
  static int RangeInclusive(int minInclusive, int maxInclusive) {
    return source.RangeInclusive(minInclusive, maxInclusive);
  }
  static Vector3 insideUnitSphere() { return source.insideUnitSphere(); }
  static Vector2 insideUnitCircle() { return source.insideUnitCircle(); }
  static Vector3 onUnitSphere() { return source.onUnitSphere(); }
  static Quaternion rotation() { return source.rotation(); }

 private:
  static inline thread_local RandomSource source = RandomSource::Unseeded();
};
