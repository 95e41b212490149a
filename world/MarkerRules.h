#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// How the flag and team base markers stand on the screen, as plain functions.
struct MarkerRules {
  // Beyond this angle from the view direction a marker is parked off the left edge.
  static constexpr float MAX_VIEW_ANGLE = 45.f;
  static constexpr float PARKED_X = -500.f;
  static constexpr float FILL_SPEED = 0.1f;
  static constexpr float ENEMY_BASE_ALPHA = 0.25f;
  static constexpr float AIMING_ALPHA = 0.1f;
  static constexpr float CHOOSING_FLAG_ALPHA = 0.8f;
  static inline const Color BLINK_GREY{0.5f, 0.5f, 0.5f, 1.f};
  static inline const Color UNHELD_GREY{0.2f, 0.2f, 0.2f, 1.f};

  // A triangle wave of period 1 s: 0 at every whole second, 1 at every half.
  static float PingPong(float time);
  // 0.5 below 1280 pixels of height, else the whole number of 1280s, at most 2.
  static float UiScale(int screenHeight);
  // A projected point (bottom-left origin, z the depth), parked at x = -500 with its height
  // kept on the screen when it lies more than 45 degrees off the view direction.
  static Vector3 ParkOffView(Vector3 screenPoint, float angleFromView, int screenHeight);

  struct Look {
    float scale = 0.f;
    float alpha = 0.f;
  };
  // A flag marker `distance` metres from the camera, while the local player is not aiming
  // (aiming only dims it to 0.1).
  static Look FlagLook(float uiScale, float distance, bool deployed, bool choosingSpawn);
  // What a team base button shows while the local player is not deployed.
  static Look BaseLook(float uiScale, bool ownBase, bool choosingSpawn);

  // The fill's colour toward the side taking the flag: steady at a full fill, else blinking
  // between grey and the side's colour by the ping-pong value.
  static Color FillColor(Color current, float flagFill, Color red, Color blue, float pingPong, float deltaTime);
  static Color HolderColor(float flagFill, Color red, Color blue);

  struct Badge {
    Vector2 badge;
    Vector2 count;
    float lineAngle = 0.f;
  };
  // The tank badge sits on the side of the base button toward the screen's middle.
  static Badge BadgeBeside(float buttonX, int screenWidth);
};
