/*
 * Produces reproducible pseudo-random numbers from four 32-bit words of state. A seed is spread
 * over those words, and every draw then goes through NextUInt, which advances them. Floats,
 * ranges, points and rotations are built on top of it, so the order and number of draws are part
 * of the sequence.
 */
#include "engine/core/Random.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace {

// Advances the caller's state as well as mixing it, so two calls in a row on one state give
// different words.
uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

RandomSource RandomSource::Unseeded() {
  RandomSource source;
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  const auto thread = static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  // The multiplication spreads the thread's hash over all 64 bits, so threads seeding on the same
  // tick are unlikely to share a seed.
  source.Seed(ticks ^ (thread * 0x9E3779B97F4A7C15ull));
  return source;
}

// Going through uint32_t keeps a negative seed from sign-extending: -1 becomes 0xFFFFFFFF.
void RandomSource::InitState(int seed) { Seed(static_cast<uint64_t>(static_cast<uint32_t>(seed))); }

void RandomSource::Seed(uint64_t seed) {
  uint64_t state = seed;
  const uint64_t a = SplitMix(state), b = SplitMix(state);
  x_ = static_cast<uint32_t>(a);
  y_ = static_cast<uint32_t>(a >> 32);
  z_ = static_cast<uint32_t>(b);
  w_ = static_cast<uint32_t>(b >> 32);
  // xorshift never leaves the all-zero state.
  if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

uint32_t RandomSource::NextUInt() {
  const uint32_t t = x_ ^ (x_ << 11);
  x_ = y_;
  y_ = z_;
  z_ = w_;
  w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
  return w_;
}

float RandomSource::value() {
  // 23 bits over 2^23 - 1, so both 0 and 1 come up.
  return static_cast<float>(NextUInt() >> 9) / 8388607.f;
}

float RandomSource::Range(float minInclusive, float maxInclusive) {
  const float t = value();
  // Weighted this way the ends are exact: t == 1 gives maxInclusive.
  const float result = minInclusive * (1.f - t) + maxInclusive * t;
  return Mathf::Clamp(result, Mathf::Min(minInclusive, maxInclusive), Mathf::Max(minInclusive, maxInclusive));
}

int RandomSource::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without drawing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // The high half of the product scales the draw into [0, span) without a division: for Range(1,
  // 7) the span is 6, and a draw of 0x80000000 gives offset 3, so 4.
  const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(offset));
}

int RandomSource::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxInclusive) - minInclusive) + 1;
  const uint64_t offset = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<int64_t>(offset));
}

Vector3 RandomSource::onUnitSphere() {
  // Equal slices of z cover equal areas of a sphere, so a uniform z and angle spread the points
  // evenly.
  const float z = Range(-1.f, 1.f);
  const float angle = Range(0.f, 2.f * Mathf::PI);
  const float r = std::sqrt(Mathf::Max(0.f, 1.f - z * z));
  return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomSource::insideUnitSphere() {
  const Vector3 direction = onUnitSphere();
  // Volume grows with the cube of the radius, so the cube root keeps the density even: 0.125 gives
  // radius 0.5.
  return direction * std::cbrt(value());
}

Vector2 RandomSource::insideUnitCircle() {
  const float angle = Range(0.f, 2.f * Mathf::PI);
  // Area grows with the square of the radius, hence the root: 0.25 gives radius 0.5.
  const float r = std::sqrt(value());
  return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomSource::rotation() {
  const float u1 = value(), u2 = value() * 2.f * Mathf::PI, u3 = value() * 2.f * Mathf::PI;
  const float a = std::sqrt(1.f - u1), b = std::sqrt(u1);
  return Quaternion::Normalize({a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)});
}
