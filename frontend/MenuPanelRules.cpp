/*
 * Turns plain settings values into the labels, colours and levels the menu's panels use. The
 * functions keep no state: the banner's timer, for one, goes in as an argument and comes back in
 * the result for the caller to pass in again.
 */
#include "frontend/MenuPanelRules.h"

#include <algorithm>
#include <cmath>

const char* MenuPanelRules::MatchTypeLabel(int type) {
  switch (type) {
    case 0: return "TEAM MATCH";
    case 1: return "CONQUEST";
    default: return nullptr;
  }
}

std::string MenuPanelRules::TimeLimitLabel(int minutes) { return std::to_string(minutes) + " MINUTES"; }

std::string MenuPanelRules::DamageFactorLabel(int factor) { return std::to_string(factor) + "x"; }

std::string MenuPanelRules::MaxVehicleLabel(int tanks) { return tanks == 0 ? "NO VEHICLE" : std::to_string(tanks); }

std::string MenuPanelRules::OnOffLabel(int value) { return value != 0 ? "ENABLED" : "DISABLED"; }

Color MenuPanelRules::NpcSliderColor(float sliderValue) {
  // Each slider step counts as 16 bots: at 4 the sum is 64 / 128, half red and half green, and
  // from 8 on it is full red.
  const float t = std::clamp(NPC_SLIDER_STEP * sliderValue / 128.f, 0.f, 1.f);
  return Color{t, 1.f - t, 0.f, 1.f};
}

std::string MenuPanelRules::WaitLabel(int hoursLeft) {
  if (hoursLeft <= 0) return "CLAIM REWARD!";
  return "WAIT <color=orange>(" + std::to_string(hoursLeft) + ")</color> " + (hoursLeft > 1 ? "HOURS" : "HOUR");
}

float MenuPanelRules::MixerLevel(float volume) {
  // The floor keeps the logarithm finite: volume 0 gives about -92, 50 about -13.9 and 100 gives
  // 0.
  const float x = volume < 1.f ? 0.01f : std::min(volume, 100.f) / 100.f;
  return 20.f * std::log(x);
}

int MenuPanelRules::FrameRateOfStep(int step) {
  static constexpr int rates[] = {15, 25, 30, 45, 60, 90, 120};
  return step >= 0 && step <= 6 ? rates[step] : 15;
}

const std::array<std::string_view, 10>& MenuPanelRules::LoadingSymbols() {
  static constexpr std::array<std::string_view, 10> symbols = {
      "|", "\u2622", "\u250B", "\u2708", "\u2620\uFE0E", "\u2702", "\u271F", "\u265F", "\u265C", "\u2551"};
  return symbols;
}

MenuPanelRules::Banner MenuPanelRules::StepConnectingBanner(float timer, float realDeltaTime, std::string_view symbol) {
  static constexpr std::string_view word = "CONNECTING...";
  Banner banner{timer + 10.f * realDeltaTime, {}};
  const int letters = static_cast<int>(banner.timer);
  // The word has 13 letters. A timer of 3.4 gives "CON", the symbol, then "NECTING..."; at 13 the
  // timer returns to 0 and the symbol stands at the end.
  if (letters >= static_cast<int>(word.size())) banner.timer = 0.f;
  if (banner.timer == 0.f) {
    banner.text = std::string(word) + std::string(symbol);
  } else {
    banner.text = std::string(word.substr(0, static_cast<size_t>(letters))) + std::string(symbol) +
                  std::string(word.substr(static_cast<size_t>(letters)));
  }
  return banner;
}
