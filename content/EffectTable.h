#pragma once
#include <span>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"

// One pooled or burning effect: a particle burst (or a steady emitter) and, for blasts, the
// source on its first child that plays the blast sound.
struct EffectKind {
  std::string_view templateName;
  Color color;
  float duration;       // seconds of one burst
  bool loop;            // a steady emitter (fires)
  int burst;            // particles emitted at once when it plays
  float rate;           // particles a second while it plays
  float startSize;      // metres
  float startSpeed;     // m/s
  float startLifetime;  // seconds
  bool soundChild;      // a blast sound source as child 0
  float soundMaxDistance;
};

struct EffectTable {
  // In the asset library's slot order: 0 the grenade blast, 1 the tank shell blast, 2 the
  // vehicle explosion.
  static std::span<const EffectKind> Explosions();
  // Slot 0 burns on a destroyed vehicle.
  static std::span<const EffectKind> Fires();
  static const EffectKind& ImpactDefault();
  static const EffectKind& ImpactBlood();
  static const EffectKind& ImpactWaterSplash();
  // The bullet damage factor over the travelled distance divided by 300: full up close,
  // about two thirds at 300 m, and never below a third.
  static AnimationCurve BulletDamageFallOff();
};
