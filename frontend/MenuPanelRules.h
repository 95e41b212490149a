#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

// The texts and numbers the menu's panels show and apply, as plain functions: the match
// settings labels, the bot slider's tint, the play-energy wait label, the mixer levels, the
// frame-rate steps and the connecting banner.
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

  // The symbols one of which walks through the connecting banner.
  static const std::array<std::string_view, 10>& LoadingSymbols();
  // One frame of the banner: its timer grows by 10 a second of real time and the symbol
  // stands after as many letters of "CONNECTING..." as the timer's whole part; past the
  // word the timer starts again.
  struct Banner {
    float timer = 0.f;
    std::string text;
  };
  static Banner StepConnectingBanner(float timer, float realDeltaTime, std::string_view symbol);
};
