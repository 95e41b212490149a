/*
 * Holds the numbers behind the particle effects and the curve that weakens bullets with distance.
 * The accessors return views of constants with static storage, so a caller may keep a reference to
 * a row, as the builders in RegisterEffectTemplates do. Explosions and fires are looked up by
 * slot, which makes row order part of the contract.
 */
#include "content/EffectTable.h"

#include <array>

namespace {
// A blast throws all its particles at once, so rate stays 0. Each startLifetime is shorter than
// its duration, so the particles are gone before the effect's time is up; keep that when tuning.
constexpr std::array<EffectKind, 3> EXPLOSIONS = {{
    {.templateName = "Explosion_Grenade", .color = {0.42f, 0.38f, 0.33f}, .duration = 3.f, .loop = false,
     .burst = 40, .rate = 0.f, .startSize = 3.f, .startSpeed = 6.f, .startLifetime = 2.5f, .soundChild = true,
     .soundMaxDistance = 600.f},
    {.templateName = "Explosion_Shell", .color = {0.35f, 0.30f, 0.25f}, .duration = 4.f, .loop = false,
     .burst = 60, .rate = 0.f, .startSize = 4.5f, .startSpeed = 8.f, .startLifetime = 3.5f, .soundChild = true,
     .soundMaxDistance = 900.f},
    {.templateName = "Explosion_Vehicle", .color = {0.95f, 0.55f, 0.20f}, .duration = 6.f, .loop = false,
     .burst = 90, .rate = 0.f, .startSize = 6.f, .startSpeed = 10.f, .startLifetime = 5.f, .soundChild = true,
     .soundMaxDistance = 1200.f},
}};

// A fire swaps the roles: no burst, a steady rate and loop set. At 25 particles a second living
// 1.2 seconds, about 30 are alive at a time. MakeEffect reads soundMaxDistance only when
// soundChild is set, so 0 does no harm here.
constexpr std::array<EffectKind, 1> FIRES = {{
    {.templateName = "Fire_Vehicle", .color = {1.f, 0.45f, 0.10f}, .duration = 5.f, .loop = true, .burst = 0,
     .rate = 25.f, .startSize = 1.5f, .startSpeed = 2.f, .startLifetime = 1.2f, .soundChild = false,
     .soundMaxDistance = 0.f},
}};

// For the three impacts duration equals startLifetime, so an effect lasts just as long as its
// particles.
constexpr EffectKind IMPACT_DEFAULT = {.templateName = "BulletImpact_Default", .color = {0.55f, 0.50f, 0.42f},
                                       .duration = 0.6f, .loop = false, .burst = 8, .rate = 0.f, .startSize = 0.25f,
                                       .startSpeed = 2.f, .startLifetime = 0.6f, .soundChild = false,
                                       .soundMaxDistance = 0.f};
constexpr EffectKind IMPACT_BLOOD = {.templateName = "BulletImpact_Blood", .color = {0.55f, 0.05f, 0.04f},
                                     .duration = 0.4f, .loop = false, .burst = 10, .rate = 0.f, .startSize = 0.15f,
                                     .startSpeed = 1.5f, .startLifetime = 0.4f, .soundChild = false,
                                     .soundMaxDistance = 0.f};
constexpr EffectKind IMPACT_WATER = {.templateName = "BulletImpact_WaterSplash", .color = {0.80f, 0.88f, 0.95f},
                                     .duration = 0.8f, .loop = false, .burst = 12, .rate = 0.f, .startSize = 0.3f,
                                     .startSpeed = 3.f, .startLifetime = 0.8f, .soundChild = false,
                                     .soundMaxDistance = 0.f};
}  // namespace

std::span<const EffectKind> EffectTable::Explosions() { return EXPLOSIONS; }
std::span<const EffectKind> EffectTable::Fires() { return FIRES; }
const EffectKind& EffectTable::ImpactDefault() { return IMPACT_DEFAULT; }
const EffectKind& EffectTable::ImpactBlood() { return IMPACT_BLOOD; }
const EffectKind& EffectTable::ImpactWaterSplash() { return IMPACT_WATER; }

// Keys are distance over 300, so 0.5 is 150 m with a factor of 0.85, and the last key, 4, is 1200
// m with 0.35.
AnimationCurve EffectTable::BulletDamageFallOff() {
  return AnimationCurve::Polyline({{0.f, 1.f}, {0.5f, 0.85f}, {1.f, 0.65f}, {2.f, 0.45f}, {4.f, 0.35f}});
}
