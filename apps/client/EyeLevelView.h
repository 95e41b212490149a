#pragma once
#include <string>

#include "engine/core/Vector3.h"

// A match on Durareze hosted by the client itself under a forced weather, seen from where a
// soldier's eyes would be: once the map stands, the scene camera moves to eye height over the
// ground at `from` and looks toward `toward`.
struct EyeLevelView {
  static constexpr float EYE_HEIGHT = 1.7f;
  std::string weatherPreset;
  Vector3 from;
  Vector3 toward;
  void Start() const;
  // Whether the camera of the last eye-level view started on this thread stands.
  static bool Standing();
};
