// The pose that the animator writes into its bones after each advance.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace {
// Where a clip's keys are read at a state's normalised time: a looping clip wraps, any
// other holds its last frame.
float ClipTime(bool loop, float normalizedTime) {
  // Looping, 2.25 reads at 0.25 and -0.25 at 0.75, because floor rounds down; exactly 1 reads at
  // 0, the start. Without a loop 2.25 reads at 1.
  return loop ? normalizedTime - std::floor(normalizedTime) : std::clamp(normalizedTime, 0.f, 1.f);
}

// A bone's turn and offset at clip time t, turned the short way between its keys.
struct Sampled {
  Quaternion rotation;
  Vector3 offset;
};

Sampled Sample(const BoneCurve& curve, float t) {
  const std::vector<BoneKey>& keys = curve.keys();
  // front() needs at least one key, which StatePose makes sure of by skipping empty curves.
  if (t <= keys.front().time) return {keys.front().rotation, keys.front().offset};
  for (size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key at or after t, so t lies between keys i - 1 and i. With keys at 0.2
    // and 0.6, t = 0.3 gives f = 0.1 / 0.4 = 0.25.
    if (t > keys[i].time) continue;
    const BoneKey& a = keys[i - 1];
    const BoneKey& b = keys[i];
    const float span = b.time - a.time;
    const float f = span > 0.f ? (t - a.time) / span : 1.f;
    return {curve.arc(i - 1).At(Mathf::Clamp01(f)),
            Vector3::LerpUnclamped(a.offset, b.offset, f)};
  }
  return {keys.back().rotation, keys.back().offset};
}

// Quaternions summed with their signs aligned, for a weighted mean of rotations.
Quaternion Accumulate(Quaternion sum, Quaternion q, float weight) {
  // q and -q are the same turn, so a term that points away from the sum is flipped; added as it
  // is, it would cancel the others out. The first term meets a zero sum, whose dot is 0, and keeps
  // its sign.
  if (Quaternion::Dot(sum, q) < 0.f) weight = -weight;
  return {sum.x + q.x * weight, sum.y + q.y * weight, sum.z + q.z * weight, sum.w + q.w * weight};
}
}  // namespace

Animator::Pose Animator::StatePose(int layer, int state, float normalizedTime) const {
  Pose pose{};
  const AnimatorState& s = StateOf(layer, state);
  const float t = ClipTime(s.clip.loop, normalizedTime);
  auto add = [&](const std::vector<BoneCurve>& curves, float weight) {
    for (const BoneCurve& curve : curves) {
      if (curve.keys().empty() || curve.bone >= HumanBodyBones::LastBone) continue;
      const Sampled key = Sample(curve, t);
      BonePose& bone = pose[static_cast<size_t>(curve.bone)];
      // The sum has to start from zero, or the rotation the pose began with would count as one
      // more term.
      if (!bone.moved) bone.rotation = {0.f, 0.f, 0.f, 0.f};
      bone.rotation = Accumulate(bone.rotation, key.rotation, weight);
      bone.offset += key.offset * weight;
      bone.moved = true;
    }
  };
  if (s.motions.empty()) {
    // A single pose at weight 1 sums to the sampled rotation itself, so it can return before the
    // normalising below.
    add(s.clip.curves, 1.f);
    return pose;
  }
  // Every soldier's blend each frame: the list is made once per thread.
  thread_local std::vector<Vector2> points;
  // The list is shared by all animators on this thread, so the last one's points must go; clear
  // keeps the memory for reuse.
  points.clear();
  for (const BlendMotion& motion : s.motions) points.push_back(motion.position);
  const Vector2 input(GetFloat(s.blendX), s.blendY.empty() ? 0.f : GetFloat(s.blendY));
  const std::vector<float> weights = BlendWeights(points, input, !s.blendY.empty());
  for (size_t i = 0; i < s.motions.size(); ++i)
    if (weights[i] > 0.f) add(s.motions[i].curves, weights[i]);
  // A weighted sum of differing unit quaternions is shorter than 1 and is no rotation until it is
  // normalised.
  for (BonePose& bone : pose)
    if (bone.moved) bone.rotation.Normalize();
  return pose;
}

Animator::Pose Animator::LayerPose(int layer) const {
  const Layer& l = layers_[layer];
  Pose pose = StatePose(layer, l.state, l.time);
  if (l.next < 0) return pose;
  const Pose next = StatePose(layer, l.next, l.nextTime);
  // The fade's share: 0.05 s into a 0.2 s fade gives 0.25. Without a duration the next state
  // counts in full.
  const float t = l.transitionDuration > 0.f ? std::clamp(l.transitionElapsed / l.transitionDuration, 0.f, 1.f) : 1.f;
  for (size_t i = 0; i < pose.size(); ++i) {
    // A bone that neither state moves stays unmarked, so ApplyPose leaves it to the layers below.
    // One that only a single state moves is still blended, which lets it fade in or out.
    if (!pose[i].moved && !next[i].moved) continue;
    pose[i].rotation = Quaternion::Slerp(pose[i].rotation, next[i].rotation, t);
    pose[i].offset = Vector3::LerpUnclamped(pose[i].offset, next[i].offset, t);
    pose[i].moved = true;
  }
  return pose;
}

void Animator::ApplyPose() {
  if (!isHuman()) return;
  Pose pose{};
  // Layers go on in index order, each pulling the bones it moves from the result so far towards
  // its own pose. At weight 1 a layer replaces what lies below, at 0.25 it goes a quarter of the
  // way.
  for (int i = 0; i < layerCount(); ++i) {
    const float weight = layers_[i].weight;
    if (layers_[i].state < 0 || weight <= 0.f) continue;
    const Pose layer = LayerPose(i);
    for (size_t b = 0; b < pose.size(); ++b) {
      if (!layer[b].moved) continue;
      pose[b].rotation = Quaternion::Slerp(pose[b].rotation, layer[b].rotation, weight);
      pose[b].offset = Vector3::LerpUnclamped(pose[b].offset, layer[b].offset, weight);
    }
  }
  for (size_t b = 0; b < pose.size(); ++b) {
    Transform* bone = bones_[b].get();
    if (!bone) continue;
    // Built from the stored rest pose and not from the bone's present one, so turns and offsets do
    // not pile up from frame to frame. Bones that no layer moved are written too.
    bone->SetLocalRotation(rest_[b].rotation * pose[b].rotation);
    bone->SetLocalPosition(rest_[b].position + pose[b].offset);
  }
}
