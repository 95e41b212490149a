#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"

// Where a deploy goes: the text the deploy button sends and every copy's deploy reads, the
// position and the Euler angles as vector texts with no decimals on two lines.
struct SpawnData {
  Vector3 position;
  Vector3 eulerAngles;

  static std::string Write(Vector3 position, Vector3 eulerAngles);
  // None unless the text holds a line feed with a vector text on each side of it.
  static std::optional<SpawnData> Read(std::string_view text);
};
