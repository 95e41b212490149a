/*
 * Keeps keyframes sorted by time with no two at the same time, and reads values between them.
 * Every key enters through AddKey, and both the slopes in Polyline and the searches in Evaluate
 * rely on the order it keeps.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // If both times are equal, the second point replaces the first and the curve holds valueEnd.
  return Polyline({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::Polyline(const std::vector<Keyframe>& points) {
  AnimationCurve curve(points);
  std::vector<Keyframe>& keys = curve.keys_;
  for (size_t i = 0; i + 1 < keys.size(); ++i) {
    // Keys have distinct times, so this never divides by zero. Points (0, 0) and (2, 4) give slope
    // 2.
    const float slope = (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time);
    keys[i].outTangent = slope;
    keys[i + 1].inTangent = slope;
  }
  return curve;
}

int AnimationCurve::AddKey(Keyframe key) {
  // A NaN time would break the ordering that the binary searches need.
  if (!std::isfinite(key.time) || !std::isfinite(key.value)) return -1;
  auto at =
      std::lower_bound(keys_.begin(), keys_.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    at = keys_.insert(at, key);
  }
  return static_cast<int>(at - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.f;
  // Written as a negation so that NaN, which fails every comparison, also lands here.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The returns above leave only times between two keys, so next and the key before it both exist.
  const auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  const float t = (time - a.time) / span;
  const float t2 = t * t, t3 = t2 * t;
  const float h00 = 2.f * t3 - 3.f * t2 + 1.f;
  const float h10 = t3 - 2.f * t2 + t;
  const float h01 = -2.f * t3 + 3.f * t2;
  const float h11 = t3 - t2;
  // Tangents are slopes per unit of time, so they are scaled by the span. With (0, 0), (2, 4) and
  // slope 2, time 1 gives 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}
