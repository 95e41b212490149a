#pragma once
#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

// A transform's world position, rotation and scale, and a hash of its parents, which
// changes when the transform is moved to another parent.
struct WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
  uint64_t lineage = 0;
};

inline WorldPose PoseOf(const Transform& t) {
  WorldPose pose{t.position(), t.rotation(), t.lossyScale()};
  for (const Transform* a = t.parent(); a; a = a->parent())
    pose.lineage = (pose.lineage ^ reinterpret_cast<uintptr_t>(a)) * 0x100000001B3ull;
  return pose;
}
