#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"

// A tank's state as its simulating copy sends it to the others: five fields joined by "*",
// the vector components by "," with no blank, each number rounded half to even (position to
// 2 decimals, the rest to 1) and written in its shortest form.
struct VehicleSyncState {
  Vector3 position;
  // Degrees, each in [0, 360) as the engine reports them.
  Vector3 rotation;
  Vector3 velocity;
  float thrust = 0.f;
  float steer = 0.f;

  friend bool operator==(const VehicleSyncState&, const VehicleSyncState&) = default;
};

struct VehicleSyncText {
  // Clears `out` and writes into it, so that one buffer serves every send.
  static void Write(const VehicleSyncState& state, std::string& out);
  static std::string Write(const VehicleSyncState& state);
  // The whole state, or none when any field is missing, extra or not a finite number: a
  // text that reads only in part changes nothing.
  static std::optional<VehicleSyncState> Read(std::string_view text);
  // A seat gun's aim point as vector text with 1 decimal, and read back only whole: exactly
  // three finite numbers.
  static std::string WriteAim(const Vector3& aim);
  static std::optional<Vector3> ReadAim(std::string_view text);
};
