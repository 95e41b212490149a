#pragma once
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

// A transform's world position, rotation and scale in one walk up its parents (the same
// values as position(), rotation() and lossyScale()), and a hash of the parents met, which
// changes when the transform is moved to another parent.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  uint64_t lineage = 0;
};

inline WorldPose PoseOf(const Transform& t) {
  WorldPose pose{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* a = t.parent(); a; a = a->parent()) {
    pose.lineage = (pose.lineage ^ reinterpret_cast<uintptr_t>(a)) * 0x100000001B3ull;
    const Quaternion r = a->localRotation();
    const Vector3 s = a->localScale();
    pose.position = r * Vector3::Scale(s, pose.position) + a->localPosition();
    pose.rotation = r * pose.rotation;
    pose.scale = Vector3::Scale(s, pose.scale);
  }
  return pose;
}
