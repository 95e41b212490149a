#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

// The soldier's transform as its owner sends it: seven fields joined by "*", position and
// velocity each as "x,y,z" rounded to one decimal, yaw and pitch in whole degrees, the held
// item's kind and model and the stance:
//   10,3,-8*90*-12*0,0,0*0*2*0
struct TransformSyncText {
  Vector3 position;
  int yaw = 0;
  int pitch = 0;
  Vector3 velocity;
  int inventoryType = 0;
  int weaponID = 0;
  int stance = 0;

  // Halves round to even on the numbers' double value.
  static std::string Write(Vector3 position, float yaw, float pitch, Vector3 velocity, int inventoryType,
                           int weaponID, int stance);
  // None unless all seven fields read: finite numbers and 32-bit whole numbers.
  static std::optional<TransformSyncText> Read(std::string_view text);

  // What a host lets through: a position over the play area or within `margin` of it, up to
  // the lobby's height above it; a held kind and a model that the asset library's tables hold;
  // a stance 0 to 2. The reason it refuses a text, or none.
  struct Limits {
    Bounds playArea;
    float margin = 50.f;
    float ceiling = 0.f;
    int weaponCount = 0;
    int gadgetCount = 0;
  };
  std::optional<std::string> Refusal(const Limits& limits) const;
};

// When the owner sends: the first text a second after the start, then `rate` a second. The
// timer stops at 0 and starts again on that frame, so the gap is 1 / rate rounded up to
// whole frames.
struct TransformSyncCadence {
  float rate = 3.f;
  float timer = 1.f;
  // Advances by a frame; true on the frame a text is due.
  bool Tick(float deltaTime);
};
