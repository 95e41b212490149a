#pragma once
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The soldier's skeleton in its rest pose: standing on its origin, facing +z, about 1.8 m
// tall, every bone unturned. Positions are from the parent bone; the limbs are the right
// ones (the left mirror x).
struct SoldierSkeleton {
  static constexpr Vector3 HIPS{0.f, 0.95f, 0.f};
  static constexpr Vector3 SPINE{0.f, 0.12f, 0.f};
  static constexpr Vector3 CHEST{0.f, 0.2f, 0.f};
  static constexpr Vector3 NECK{0.f, 0.2f, 0.f};
  static constexpr Vector3 HEAD{0.f, 0.1f, 0.f};
  // From the chest.
  static constexpr Vector3 SHOULDER{0.22f, 0.15f, 0.f};
  static constexpr float UPPER_ARM = 0.30f;
  static constexpr float LOWER_ARM = 0.27f;
  // From the hips.
  static constexpr Vector3 HIP_JOINT{0.1f, -0.05f, 0.f};
  static constexpr float UPPER_LEG = 0.45f;
  static constexpr float LOWER_LEG = 0.42f;
};

// Still poses of the soldier, and the clips made of them.
struct SoldierPoses {
  struct Bone {
    HumanBodyBones bone;
    Vector3 euler;
    Vector3 offset;
  };
  using Pose = std::vector<Bone>;
  using Curves = std::vector<BoneCurve>;

  // A clip through poses at their normalised times; every pose names the same bones.
  static Curves Keys(const std::vector<std::pair<float, Pose>>& poses);
  static Curves Still(const Pose& pose) { return Keys({{0.f, pose}}); }
  static Pose Join(Pose a, const Pose& b);

  // One arm (side 1 the right, -1 the left) reaching with its wrist to `hand`, in the
  // chest's frame, the hand turned by `handTurn` in that frame and the elbow bent toward
  // `elbowHint`. A point beyond reach stretches the arm toward it.
  static Pose Reach(int side, Vector3 hand, Quaternion handTurn = Quaternion::identity,
                    Vector3 elbowHint = {0.f, -1.f, -0.3f});
  // Both arms on a long gun held level at the shoulder, turned up by `pitch` degrees about
  // the shoulders (negative raises it).
  static Pose Rifle(float pitch = 0.f);
  static Pose Pistol(float pitch = 0.f);

  // A walking cycle: legs swinging along the direction of travel (x right, y forward),
  // the hips bobbing and the arms swinging, unless `upper` holds them still.
  struct Gait {
    Vector2 direction;
    float stride = 0.f;
    float knee = 0.f;
    float armSwing = 0.f;
    float lean = 0.f;
    float bob = 0.f;
    // The stance it walks in: the hips turned and moved, the thighs and shins bent.
    Vector3 hipsTurn;
    Vector3 hipsShift;
    float thigh = 0.f;
    float shin = 0.f;
    // Bones held through the cycle (arms on a weapon, the neck), over the swinging arms.
    Pose upper;
  };
  static Curves Cycle(const Gait& gait);
  // The standing, walking, crouched and crawling blends of one stance: still at the
  // centre, `gait` toward each of the four directions.
  static std::vector<BlendMotion> Directions(const Pose& still, Gait gait);
};
