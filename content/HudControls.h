#pragma once
#include <span>
#include <string_view>

#include "engine/core/Vector2.h"

// The touch controls of the player's HUD in their built-in places: the object names the
// HUD layout text moves them by, their places (canvas units from the centre of a 1280 x 720
// screen, the layout's local positions), sizes, labels and the on-screen button each plays.
// The menu's layout editor and the match HUD build the same buttons from this table, so
// that a saved layout applies to both.
struct HudControl {
  std::string_view name;
  std::string_view label;
  Vector2 position;
  float size;
  // The virtual button it holds while pressed; empty for the HUD's own buttons (chat,
  // score board), which act when clicked.
  std::string_view button;
};

struct HudControls {
  // The soldier's layout, and the one shown in a vehicle seat.
  static std::span<const HudControl> Soldier();
  static std::span<const HudControl> Vehicle();
  // The buttons that open the chat field and the score board.
  static constexpr std::string_view kChat = "Chat";
  static constexpr std::string_view kScoreboard = "Scoreboard";
  // The movement joystick, which stays where it is.
  static constexpr Vector2 kJoystickPosition{-470.f, -190.f};
  static constexpr float kJoystickSize = 220.f;
};
