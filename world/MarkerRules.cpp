/*
 * Works out the scale, opacity, colour and position of markers purely from its arguments. The sign
 * of flagFill picks the side, negative for red and positive for blue, and exactly 1 or -1 means a
 * full fill. FillColor expects the caller to pass back the colour it last returned, and a blink
 * phase such as PingPong gives.
 */
#include "world/MarkerRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace {
constexpr int UI_SCALE_STEP = 1280;
constexpr float MAX_UI_SCALE = 2.f;
constexpr float FLAG_FADE_DISTANCE = 200.f;
constexpr float BADGE_X = 90.f;
constexpr float COUNT_X = 60.f;
constexpr float LINE_ANGLE = 90.f;
}  // namespace

// At 0.25 s this is 1 - |0.5 - 1| = 0.5. Time must not be negative, because fmod keeps the sign:
// -0.25 would give -0.5.
float MarkerRules::PingPong(float time) { return 1.f - std::abs(std::fmod(2.f * time, 2.f) - 1.f); }

float MarkerRules::UiScale(int screenHeight) {
  if (screenHeight < UI_SCALE_STEP) return 0.5f;
  // The division is between integers: 2559 pixels give 1, and 2560 give 2.
  return std::min(static_cast<float>(screenHeight / UI_SCALE_STEP), MAX_UI_SCALE);
}

Vector3 MarkerRules::ParkOffView(Vector3 screenPoint, float angleFromView, int screenHeight) {
  if (angleFromView <= MAX_VIEW_ANGLE) return screenPoint;
  return Vector3(PARKED_X, std::clamp(screenPoint.y, 0.f, static_cast<float>(screenHeight)), 0.f);
}

MarkerRules::Look MarkerRules::FlagLook(float uiScale, float distance, bool deployed, bool choosingSpawn) {
  // f is 0.5 up to 100 m and 0.8 from 160 m on. With a uiScale of 1, a deployed player's flag
  // shrinks from 0.75 to 0.3 and fades from 0.7 to 0.4.
  const float f = std::clamp(distance / FLAG_FADE_DISTANCE, 0.5f, 0.8f);
  if (deployed) return {(uiScale + 0.5f) * (1.f - f), 1.2f - f};
  return {uiScale, choosingSpawn ? CHOOSING_FLAG_ALPHA : 0.f};
}

MarkerRules::Look MarkerRules::BaseLook(float uiScale, bool ownBase, bool choosingSpawn) {
  return {uiScale + 0.2f, choosingSpawn ? (ownBase ? 1.f : ENEMY_BASE_ALPHA) : 0.f};
}

Color MarkerRules::FillColor(Color current, float flagFill, Color red, Color blue, float pingPong, float deltaTime) {
  const Color target = flagFill == 0.f ? Color::white : (flagFill < 0.f ? red : blue);
  // An exact comparison, so the caller must bring the fill to exactly 1 or -1 to stop the
  // blinking.
  if (std::abs(flagFill) != 1.f) {
    Color blink = Color::Lerp(BLINK_GREY, target, pingPong);
    blink.a = 1.f;
    return blink;
  }
  // Moves by a share of the remaining difference, 2% for a 0.02 s frame. The cap of 1 makes a
  // frame longer than a second land on the target and not pass it.
  Color steady = Color::Lerp(current, target, std::min(1.f, deltaTime));
  steady.a = Mathf::Lerp(current.a, 1.f, std::min(1.f, deltaTime));
  return steady;
}

Color MarkerRules::HolderColor(float flagFill, Color red, Color blue) {
  if (flagFill == 1.f) return blue;
  if (flagFill == -1.f) return red;
  return UNHELD_GREY;
}

MarkerRules::Badge MarkerRules::BadgeBeside(float buttonX, int screenWidth) {
  // In the left half the offsets point right, +90 and +60; in the right half they and the line
  // angle are mirrored.
  if (buttonX < static_cast<float>(screenWidth / 2)) return {{BADGE_X, 0.f}, {COUNT_X, 0.f}, LINE_ANGLE};
  return {{-BADGE_X, 0.f}, {-COUNT_X, 0.f}, -LINE_ANGLE};
}
