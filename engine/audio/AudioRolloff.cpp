/*
 * Turns a distance into a gain without keeping any state; AudioSpatialGain then mixes that gain
 * with full volume.
 */
#include "engine/audio/AudioRolloff.h"

#include "engine/core/Mathf.h"

namespace {
float CurveAt(const std::vector<Vector2>& curve, float x) {
  if (curve.empty()) return 1.f;
  if (x <= curve.front().x) return curve.front().y;
  // Takes the first segment that reaches x, so points must come in rising x. With (0, 1) and (1,
  // 0), x = 0.25 gives 0.75.
  for (size_t i = 1; i < curve.size(); ++i)
    if (x <= curve[i].x) {
      const Vector2 a = curve[i - 1], b = curve[i];
      return b.x > a.x ? Mathf::Lerp(a.y, b.y, (x - a.x) / (b.x - a.x)) : b.y;
    }
  return curve.back().y;
}
}  // namespace

float AudioRolloffGain(AudioRolloffMode mode, float distance, float minDistance, float maxDistance,
                       const std::vector<Vector2>& curve) {
  minDistance = Mathf::Max(minDistance, 0.f);
  // With the two distances equal, the linear case returns before its division by zero.
  maxDistance = Mathf::Max(maxDistance, minDistance);
  switch (mode) {
    case AudioRolloffMode::Linear:
      if (distance <= minDistance) return 1.f;
      if (distance >= maxDistance) return 0.f;
      return 1.f - (distance - minDistance) / (maxDistance - minDistance);
    case AudioRolloffMode::Custom:
      return Mathf::Clamp01(CurveAt(curve, maxDistance > 0.f ? distance / maxDistance : 0.f));
    case AudioRolloffMode::Logarithmic:
      break;
  }
  if (distance <= minDistance) return 1.f;
  // With distances 2 and 10, a source at 4 is heard at 0.5 and one at 50 at 2 / 10 = 0.2.
  return minDistance / Mathf::Min(distance, maxDistance);
}

float AudioSpatialGain(float spatialBlend, float rolloffGain) {
  return Mathf::Lerp(1.f, rolloffGain, Mathf::Clamp01(spatialBlend));
}
