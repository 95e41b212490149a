#pragma once
#include <string>
#include <string_view>

// A layer's current or next state as the game reads it. A default-made info (no state)
// matches no name.
struct AnimatorStateInfo {
  std::string name;
  // "Layer.State".
  std::string fullPath;
  int shortNameHash = 0;
  int fullPathHash = 0;
  // Whole passes plus the fraction of the current one; it keeps growing after the end of
  // a clip that does not loop, whose pose then holds its last frame.
  float normalizedTime = 0.f;
  // Seconds of one pass at the state's own speed.
  float length = 0.f;
  float speed = 1.f;
  float speedMultiplier = 1.f;
  bool loop = false;

  // Either the state's own name or its "Layer.State" path.
  bool IsName(std::string_view stateName) const {
    return !name.empty() && (stateName == name || stateName == fullPath);
  }
};
