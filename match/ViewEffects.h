#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// The local view's sound and screen effects as plain functions: the muffling, the ear
// ringing, the blur and exposure of the screen shader, and the sea's loudness.
struct ViewEffects {
  static constexpr float MUFFLE_RECOVERY = 0.1f;
  static constexpr float TANK_MUFFLE = 0.9f;
  static constexpr float UNDERWATER_MUFFLE = 1.f;
  static constexpr float OUT_OF_AREA_GREY = 0.75f;
  static constexpr float GREY_SPEED = 5.f;
  static constexpr float BLUR_SPEED = 25.f;
  static constexpr float EXPOSURE_SPEED = 0.5f;
  static constexpr float MAX_WAR_INTENSITY = 32.f;
  static constexpr float UNDERWATER_LIGHT = 0.1f;
  static constexpr float UNDERWATER_FOG = 0.3f;
  static constexpr float UNDERWATER_FOG_DENSITY = 0.4f;
  // The deploy screen's overview sees three times as far.
  static constexpr float OVERVIEW_FOG_SHARE = 1.f / 3.f;

  // The low-pass cut-off for a muffling, 22 kHz when clear, never under 200 Hz.
  static float LowpassCutoff(float muffleSound);
  static float EarRingVolume(float muffleSound);

  struct Look {
    bool deployed = false;
    bool aiming = false;
    float mouseX = 0.f;
    float mouseY = 0.f;
    float earRing = 0.f;
    float suppression = 0.f;
    float camShake = 0.f;
  };
  struct Blur {
    Vector2 target;
    float edge = 0.f;
  };
  static Blur BlurTarget(const Look& look);
  // Looking down brightens the view; snow ground only ever darkens it, and by a quarter at most.
  static float ExposureTarget(bool deployed, float lookPitch, float recoilPitch, bool snowGround);
  // Louder away from the map's middle and near the water's level; silence below 0.
  static float SeaVolume(Vector3 cameraPosition, float terrainScaleX);
};
