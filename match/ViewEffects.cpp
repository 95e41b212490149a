/*
 * Maps the view's state to effect strengths without keeping any state, so the same inputs give the
 * same targets.
 */
#include "match/ViewEffects.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float CLEAR_CUTOFF = 22000.f;
constexpr float LOWEST_CUTOFF = 200.f;
constexpr float PITCH_FOR_FULL_EXPOSURE = 60.f;
constexpr float SNOW_EXPOSURE = 0.25f;
constexpr float SEA_REACH = 100.f;
}  // namespace

float ViewEffects::LowpassCutoff(float muffleSound) {
  // A muffling of 0.5 gives 11000 Hz; from about 0.991 upwards the 200 Hz floor holds.
  return std::max(CLEAR_CUTOFF * (1.f - std::min(muffleSound, 1.f)), LOWEST_CUTOFF);
}

// Ringing starts only where the muffling passes 1: 1.4 gives 0.4, and 2 or more gives 1.
float ViewEffects::EarRingVolume(float muffleSound) { return std::clamp(muffleSound - 1.f, 0.f, 1.f); }

ViewEffects::Blur ViewEffects::BlurTarget(const Look& look) {
  if (!look.deployed) return {};
  Blur blur = look.aiming ? Blur{{look.mouseX + 0.5f, 0.f}, 0.5f}
                          : Blur{{look.earRing + look.mouseX, -2.f * look.mouseY}, 0.2f};
  blur.target.x += std::clamp(look.suppression, 0.f, 1.f) * 0.8f;
  blur.target.y += look.camShake;
  return blur;
}

float ViewEffects::ExposureTarget(bool deployed, float lookPitch, float recoilPitch, bool snowGround) {
  if (!deployed) return 0.f;
  const float f = (lookPitch - recoilPitch) / PITCH_FOR_FULL_EXPOSURE;
  // The sign of the pitch is dropped, so looking up darkens snow as looking down does.
  if (snowGround) return -std::min(std::abs(f), SNOW_EXPOSURE);
  return std::clamp(f, -SNOW_EXPOSURE, 1.f);
}

float ViewEffects::SeaVolume(Vector3 cameraPosition, float terrainScaleX) {
  const float reach = SEA_REACH * (terrainScaleX > 0.f ? terrainScaleX : 1.f);
  const float away = std::clamp(cameraPosition.magnitude() / reach, 0.f, 1.f);
  const float low = 1.f - std::min(std::max(cameraPosition.y, 0.f) / SEA_REACH, 1.f);
  // The product must exceed 0.5 to be heard, so the result peaks at 0.5: 0.9 away and 0.9 low give
  // 0.31.
  return std::max(away * low - 0.5f, 0.f);
}
