#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// The capture rule of a flag as plain functions: who counts, how the fill moves, when the
// local soldier earns the capture score, which nation the cloth shows and how it stands.
// A fill runs from -1 (fully held by "Red") to +1 (fully held by "Blue").
struct CaptureRules {
  static constexpr float CAPTURE_RADIUS = 30.f;
  // A soldier moves the fill by 1/30 a second.
  static constexpr float SOLDIERS_FOR_FULL_STEP = 30.f;
  static constexpr int CAPTURE_SCORE = 25;
  // The cloth climbs the pole from 3 m to 10 m as the fill grows.
  static constexpr float CLOTH_LOW = 3.f;
  static constexpr float CLOTH_CLIMB = 7.f;
  // The cloth moves only this close to the camera.
  static constexpr float CLOTH_DISTANCE = 60.f;
  // The cloth's distance when there is no camera to measure from.
  static constexpr float NO_CAMERA_DISTANCE = 100.f;

  struct Count {
    int red = 0;
    int blue = 0;
  };

  // A living soldier (health above 0) closer than 30 m to the flag.
  static bool Counts(Vector3 flag, Vector3 soldier, int health);
  // Team "Blue" counts for blue, every other team (the lobby included) for red.
  static void Add(Count& count, std::string_view team);
  // The larger side moves the fill by its own number of soldiers over 30, not by the
  // difference; a tie leaves it. The result is kept within -1..1.
  static float NextFill(float fill, Count count);
  // On a fill that is not full, every other step of 1/30 (halves to even) earns the score.
  static bool EarnsCaptureScore(float fill);
  // The nation the cloth shows for a kept fill; none at exactly 0 (the cloth keeps its picture).
  static std::optional<NationID> ClothNation(float fill);
  static float ClothHeight(float fill);
  // A side may spawn only at a flag it holds fully.
  static bool HeldBy(float fill, std::string_view team);
  // The local player's chosen flag that its side no longer holds fully.
  static bool LostSpawnFlag(float fill, std::string_view team);

  struct Wind {
    Vector3 externalAcceleration;
    Vector3 randomAcceleration;
  };
  static Wind WindOf(WeatherCondition weather);
};
