#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"

// The HUD layout text kept under "CustomHUDData": one line a button, its object name, ":"
// and its local position as "x, y, z" with one decimal ("Shoot:310.2, -120.0, 0.0"), the
// lines joined by a line feed. The menu's layout editor writes it; the match HUD reads it.
struct HudLayout {
  struct Place {
    std::string name;
    Vector3 position;
  };
  static std::string Write(std::span<const Place> places);
  // The places of a stored text in its order. A text without a line feed (a single line) is
  // not a layout and gives none; a line without ":" or three readable numbers is skipped.
  static std::vector<Place> Read(std::string_view text);
};
