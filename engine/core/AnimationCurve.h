#pragma once
#include <vector>

// One point of a curve: its value at a time and the slopes it leaves and enters with.
struct Keyframe {
  float time = 0.f;
  float value = 0.f;
  float inTangent = 0.f;
  float outTangent = 0.f;
};

// A value over time through keyframes, cubic (Hermite) between neighbours. Before the first
// key and after the last the curve holds that key's value; an empty curve reads 0.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are kept in time order whatever order they come in.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight between the two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Through every point in time order, each tangent the slope of the straight line to the next
  // (and from the previous) point, so the curve is straight between points.
  static AnimationCurve Polyline(const std::vector<Keyframe>& points);

  // A time that is not a number reads the first key.
  float Evaluate(float time) const;
  // Returns the index the key took, or -1 for a time or value that is not finite; a key at
  // the time of another replaces it.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;
};
