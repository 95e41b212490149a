/*
 * Turns joint angles and hand targets into bone poses, and poses into animation curves. Reach
 * solves one arm, TwoHands joins two of them into a weapon hold, and Cycle lays the held bones
 * over sampled steps of a walk before Keys regroups the poses bone by bone. Directions gathers a
 * still pose and four cycles as blend motions. Nothing is stored between calls, and a pose's
 * angles are Euler degrees in the parent bone's frame.
 */
#include "content/SoldierPoses.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace {
using B = HumanBodyBones;
using Skeleton = SoldierSkeleton;
constexpr float TAU = 6.2831853f;
// A limb's rest direction: hanging down.
constexpr Vector3 DOWN{0.f, -1.f, 0.f};

Vector3 Mirror(Vector3 v, int side) { return {v.x * static_cast<float>(side), v.y, v.z}; }

// Where the rifle's grip and fore-end sit in the chest's frame when it is held level.
constexpr Vector3 RIFLE_GRIP{0.12f, 0.03f, 0.25f};
// From the left shoulder at x -0.22 this point lies about 0.61 away, beyond the 0.57 of arm, so
// Reach holds the left arm nearly straight toward it.
constexpr Vector3 RIFLE_FOREND{0.08f, 0.05f, 0.52f};
constexpr Vector3 PISTOL_GRIP{0.08f, 0.12f, 0.48f};
constexpr Vector3 PISTOL_SUPPORT{0.03f, 0.1f, 0.44f};

// A hold turned up or down about the shoulders' line.
SoldierPoses::Pose TwoHands(Vector3 right, Vector3 left, float pitch) {
  // Both shoulders lie on this axis, so turning a hand target about it keeps its distance from the
  // shoulder, and the elbow opens equally at every pitch.
  const Vector3 pivot{0.f, Skeleton::SHOULDER.y, 0.f};
  const Quaternion turn = Quaternion::Euler(pitch, 0.f, 0.f);
  auto turned = [&](Vector3 p) { return pivot + turn * (p - pivot); };
  return SoldierPoses::Join(SoldierPoses::Reach(1, turned(right), turn, {1.f, -1.f, -0.3f}),
                            SoldierPoses::Reach(-1, turned(left), turn, {-1.f, -1.f, -0.3f}));
}
}  // namespace

// The first pose decides which bones get a curve: a bone that appears just in a later pose is
// dropped, and one missing from a later pose gets no key at that time.
SoldierPoses::Curves SoldierPoses::Keys(const std::vector<std::pair<float, Pose>>& poses) {
  Curves curves;
  if (poses.empty()) return curves;
  for (const Bone& bone : poses.front().second) {
    std::vector<BoneKey> keys;
    for (const auto& [time, pose] : poses)
      for (const Bone& b : pose)
        if (b.bone == bone.bone) keys.emplace_back(time, b.euler, b.offset);
    curves.emplace_back(bone.bone, std::move(keys));
  }
  return curves;
}

// On a shared bone, b's entry replaces a's whole, offset included, so the layer that must win goes
// second.
SoldierPoses::Pose SoldierPoses::Join(Pose a, const Pose& b) {
  for (const Bone& bone : b) {
    auto same = std::find_if(a.begin(), a.end(), [&](const Bone& x) { return x.bone == bone.bone; });
    if (same != a.end())
      *same = bone;
    else
      a.push_back(bone);
  }
  return a;
}

SoldierPoses::Pose SoldierPoses::Reach(int side, Vector3 hand, Quaternion handTurn, Vector3 elbowHint) {
  const Vector3 shoulder = Mirror(Skeleton::SHOULDER, side);
  const float upper = Skeleton::UPPER_ARM, lower = Skeleton::LOWER_ARM;
  const Vector3 toHand = hand - shoulder;
  const Vector3 along = toHand.normalized();
  // Stopping 1 mm short of the full 0.57 keeps a real triangle: at 0.569 the cosine is 0.998 and
  // the upper arm still leans about 3 degrees off the line.
  const float distance = std::min(toHand.magnitude(), upper + lower - 1e-3f);
  // The angle at the shoulder between the hand's direction and the upper arm.
  const float cosine = std::clamp((upper * upper + distance * distance - lower * lower) / (2.f * upper * distance), -1.f, 1.f);
  // For example, the rifle grip is 0.295 from the right shoulder, which gives a cosine of 0.588
  // and an angle of about 54 degrees.
  const float angle = std::acos(cosine);
  // Just the part of the hint at right angles to the arm's line can steer the elbow. A hint
  // parallel to that line leaves nothing, and the next line then picks a substitute.
  Vector3 bend = elbowHint - along * Vector3::Dot(elbowHint, along);
  if (bend.sqrMagnitude() < 1e-8f) bend = Vector3::Cross(along, Vector3::right);
  bend.Normalize();
  const Vector3 upperDirection = along * std::cos(angle) + bend * std::sin(angle);
  const Vector3 elbow = shoulder + upperDirection * upper;
  const Quaternion upperTurn = Quaternion::FromToRotation(DOWN, upperDirection);
  const Quaternion lowerTurn =
      Quaternion::FromToRotation(upperTurn * DOWN, (shoulder + along * distance - elbow).normalized()) * upperTurn;
  // Bones turn in their parent's frame, so the forearm's turn is taken out here and the hand ends
  // at handTurn however the elbow bends.
  const Quaternion wrist = Quaternion::Inverse(lowerTurn) * handTurn;
  const bool right = side > 0;
  return {{right ? B::RightUpperArm : B::LeftUpperArm, upperTurn.eulerAngles(), {}},
          {right ? B::RightLowerArm : B::LeftLowerArm, (Quaternion::Inverse(upperTurn) * lowerTurn).eulerAngles(), {}},
          {right ? B::RightHand : B::LeftHand, wrist.eulerAngles(), {}}};
}

SoldierPoses::Pose SoldierPoses::Rifle(float pitch) { return TwoHands(RIFLE_GRIP, RIFLE_FOREND, pitch); }

SoldierPoses::Pose SoldierPoses::Pistol(float pitch) { return TwoHands(PISTOL_GRIP, PISTOL_SUPPORT, pitch); }

SoldierPoses::Curves SoldierPoses::Cycle(const Gait& g) {
  std::vector<std::pair<float, Pose>> keys;
  // The bob runs twice a cycle, so eight steps sample it at 1, 0, -1, 0 and again. The ninth key,
  // at phase 1, repeats the first and closes the loop.
  constexpr int STEPS = 8;
  for (int i = 0; i <= STEPS; ++i) {
    const float phase = static_cast<float>(i) / STEPS;
    const float swing = std::sin(phase * TAU);
    // Each leg lifts its knee while it swings forward.
    const float liftRight = std::max(0.f, std::cos(phase * TAU)) * g.knee;
    // At phase 0 the right thigh passes under the body along the travel, so its knee is at full
    // lift; half a cycle later it is the left knee's turn.
    const float liftLeft = std::max(0.f, -std::cos(phase * TAU)) * g.knee;
    const float forward = g.stride * g.direction.y, sideways = g.stride * 0.6f * g.direction.x;
    const float bob = g.bob * std::cos(phase * 2.f * TAU);
    Pose pose = {
        {B::Hips, g.hipsTurn, g.hipsShift + Vector3(0.f, bob, 0.f)},
        {B::Spine, {g.lean, 0.f, 0.f}, {}},
        {B::RightUpperLeg, {g.thigh - forward * swing, 0.f, sideways * swing}, {}},
        {B::LeftUpperLeg, {g.thigh + forward * swing, 0.f, -sideways * swing}, {}},
        {B::RightLowerLeg, {g.shin + liftRight, 0.f, 0.f}, {}},
        {B::LeftLowerLeg, {g.shin + liftLeft, 0.f, 0.f}, {}},
        {B::RightUpperArm, {g.armSwing * swing * g.direction.y, 0.f, 6.f}, {}},
        {B::LeftUpperArm, {-g.armSwing * swing * g.direction.y, 0.f, -6.f}, {}},
        {B::RightLowerArm, {-15.f - g.armSwing * 0.5f, 0.f, 0.f}, {}},
        {B::LeftLowerArm, {-15.f - g.armSwing * 0.5f, 0.f, 0.f}, {}},
    };
    keys.emplace_back(phase, Join(std::move(pose), g.upper));
  }
  return Keys(keys);
}

// gait is a copy whose direction is overwritten for each clip, so a direction set by the caller
// has no effect.
std::vector<BlendMotion> SoldierPoses::Directions(const Pose& still, Gait gait) {
  std::vector<BlendMotion> motions = {{{0.f, 0.f}, Still(still)}};
  for (const Vector2 direction : {Vector2(0.f, 1.f), Vector2(0.f, -1.f), Vector2(1.f, 0.f), Vector2(-1.f, 0.f)}) {
    gait.direction = direction;
    motions.push_back({direction, Cycle(gait)});
  }
  return motions;
}
