#pragma once
#include <string>

#include "engine/core/Color.h"

// The texts and numbers the menu's panels show and apply, as plain functions: the match
// settings labels, the bot slider's tint, the play-energy wait label, the mixer levels and
// the frame-rate steps.
struct MenuPanelRules {
  // "TEAM MATCH" or "CONQUEST"; none for any other type, which leaves the label.
  static const char* MatchTypeLabel(int type);
  static std::string TimeLimitLabel(int minutes);
  static std::string DamageFactorLabel(int factor);
  static std::string MaxVehicleLabel(int tanks);
  static std::string OnOffLabel(int value);

  static constexpr int NPC_SLIDER_STEP = 16;
  // Green with no bots, shading to red at 128 bots and above.
  static Color NpcSliderColor(float sliderValue);

  // The wait button's label for the hours left until the daily claim.
  static std::string WaitLabel(int hoursLeft);

  // A volume in percent as a mixer level in decibels: 20 ln(x), x at least 0.01, at most 1.
  static float MixerLevel(float volume);
  // Frames per second of a frame-rate step; 15 for a step outside 1 to 6.
  static int FrameRateOfStep(int step);
  static int ResolutionPercentOfStep(int step) { return 50 + 10 * step; }
};
