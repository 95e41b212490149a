/*
 * Implements the scalar helpers that are too long for the header, as pure functions apart from the
 * velocity that the damping calls update through a reference. The angle functions reduce to their
 * linear counterparts by way of DeltaAngle, which rests on Repeat. The noise hashes lattice cells
 * through a permutation table computed at compile time.
 */
#include "engine/core/Mathf.h"

#include <array>
#include <climits>
#include <cstdint>

namespace {

int SaturatedInt(double d) {
  // NaN must be caught first: it fails both range tests below, and casting it to int is undefined.
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

}  // namespace

float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.f;
  float m = *values.begin();
  for (float v : values) m = Min(m, v);
  return m;
}

int Mathf::Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = Min(m, v);
  return m;
}

float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.f;
  float m = *values.begin();
  for (float v : values) m = Max(m, v);
  return m;
}

int Mathf::Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int m = *values.begin();
  for (int v : values) m = Max(m, v);
  return m;
}

float Mathf::Round(float f) {
  // In double the fraction is exact, so ties are recognised exactly whatever the
  // floating-point rounding mode.
  const double d = f;
  const double down = std::floor(d);
  const double fraction = d - down;
  if (fraction < 0.5) return static_cast<float>(down);
  if (fraction > 0.5) return static_cast<float>(down + 1.0);
  // A tie goes to the even neighbour: -2.5 has down = -3, which is odd, so the result is -2.
  return static_cast<float>(std::fmod(down, 2.0) == 0.0 ? down : down + 1.0);
}

int Mathf::FloorToInt(float f) { return SaturatedInt(std::floor(f)); }

int Mathf::CeilToInt(float f) { return SaturatedInt(std::ceil(f)); }

int Mathf::RoundToInt(float f) { return SaturatedInt(Round(f)); }

float Mathf::Repeat(float t, float length) {
  // Floor rather than truncation makes negative input wrap upwards: t = -30 with length 360 gives
  // -30 + 360 = 330. The clamp absorbs rounding error at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.f, length);
}

float Mathf::PingPong(float t, float length) {
  // One period is there and back, hence twice the length: for t = 4 and length 3 the result is 3 -
  // |4 - 3| = 2.
  t = Repeat(t, length * 2.f);
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and
  // becomes -20. Exactly half a turn stays +180.
  float delta = Repeat(target - current, 360.f);
  if (delta > 180.f) delta -= 360.f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  // A negative maxDelta gets here too and moves away from the target.
  return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The result is not wrapped: from 350 towards 10 with a maxDelta of 15 it is 365. Within reach,
  // the target is returned as the caller gave it.
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.f - 2.f * t);
  return to * t + from * (1.f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  // Keeps omega finite when smoothTime is zero or negative.
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance the spring sees limits its speed. The target is then moved to match, so
  // the overshoot test needs originalTarget.
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: arriving stops the spring.
  if ((originalTarget - current > 0.f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  // Aims at the equivalent of target nearest to current, so the output can leave the 0 to 360
  // range.
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                    deltaTime);
}

bool Mathf::Approximately(float a, float b) {
  // The tolerance is a millionth of the larger magnitude, 0.001 at 1000. The Epsilon term takes
  // over near zero, where the strict comparison would otherwise fail even for 0 and 0.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

namespace {

// A fixed shuffle of 0..255, so the noise field is the same on every peer and build.
constexpr std::array<uint8_t, 256> MakePermutation() {
  std::array<uint8_t, 256> p{};
  for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t state = 0x9E3779B9u;
  // A Fisher-Yates shuffle. The low bits of this kind of generator repeat with short periods, so
  // the index is drawn from the higher ones. Changing a constant or the order of steps changes the
  // noise everywhere.
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    const int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  return p;
}

constexpr std::array<uint8_t, 256> kPermutation = MakePermutation();

// Masking after each addition makes cell 256 the same as cell 0, so the field repeats without a
// seam.
int Hash(int x, int y) { return kPermutation[(kPermutation[x & 255] + y) & 255]; }

// Eight unit gradients around the circle.
float Gradient(int hash, float x, float y) {
  constexpr float d = 0.70710678f;
  switch (hash & 7) {
    case 0: return x;
    case 1: return -x;
    case 2: return y;
    case 3: return -y;
    case 4: return d * (x + y);
    case 5: return d * (x - y);
    case 6: return d * (-x + y);
    default: return d * (-x - y);
  }
}

// Slope and curvature are zero at t = 0 and t = 1, which hides the borders between cells.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

int WrapCell(float floored) {
  // Reduced while still a float, because a large coordinate would not fit an int. Cell -1 becomes
  // 255.
  return static_cast<int>(floored - 256.f * std::floor(floored / 256.f)) & 255;
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = WrapCell(fx), iy = WrapCell(fy);
  const float dx = x - fx, dy = y - fy;
  const float u = Fade(dx), v = Fade(dy);
  // Each corner's gradient is taken with the offset from that corner. At whole coordinates the
  // offset and both weights are zero, so the noise there is 0.5.
  const float n00 = Gradient(Hash(ix, iy), dx, dy);
  const float n10 = Gradient(Hash(ix + 1, iy), dx - 1.f, dy);
  const float n01 = Gradient(Hash(ix, iy + 1), dx, dy - 1.f);
  const float n11 = Gradient(Hash(ix + 1, iy + 1), dx - 1.f, dy - 1.f);
  const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
  // Unit gradients keep 2-D noise within +-sqrt(1/2).
  return Clamp01(0.5f + n * 0.70710678f);
}

int Mathf::NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  // The next power, 2^31, does not fit an int, and the loop below would shift past it.
  if (value > (1 << 30)) return 1 << 30;
  int p = 1;
  while (p < value) p <<= 1;
  return p;
}

int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  const int next = NextPowerOfTwo(value);
  const int prev = next >> 1;
  if (next == value || prev == 0) return next;
  // Ties go up: 5 gives 4, but 6 lies midway between 4 and 8 and gives 8. Above 2^30 the right
  // side is negative, so the cap is returned.
  return (value - prev) < (next - value) ? prev : next;
}
