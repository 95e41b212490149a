#pragma once
#include <memory>

#include "engine/core/Color.h"

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };
enum class AmbientMode { Skybox, Trilight, Flat };

// The scene's fog, ambient light and sky on this peer. A scene that sets none of them starts
// from Reset, so that it never inherits the last scene's.
struct RenderSettings {
  static void Reset();

  static inline thread_local bool fog = false;
  static inline thread_local Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
  static inline thread_local float fogDensity = 0.01f;
  static inline thread_local FogMode fogMode = FogMode::ExponentialSquared;
  static inline thread_local float fogStartDistance = 0.f;
  static inline thread_local float fogEndDistance = 300.f;

  static inline thread_local AmbientMode ambientMode = AmbientMode::Flat;
  // The flat ambient light, and the sky's part of a three-colour one.
  static inline thread_local Color ambientSkyColor{0.212f, 0.227f, 0.259f, 1.f};
  static inline thread_local Color ambientEquatorColor{0.114f, 0.125f, 0.133f, 1.f};
  static inline thread_local Color ambientGroundColor{0.047f, 0.043f, 0.035f, 1.f};
  static inline thread_local float ambientIntensity = 1.f;

  static inline thread_local std::shared_ptr<Material> skybox;
};
