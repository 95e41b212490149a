#pragma once
#include <span>

#include "engine/core/Color.h"
#include "match/SharedTypes.h"

// One hand grenade's template values. Copies on other peers keep `isDummy` false, so they
// show the warning too, but their fuse is set to 999 and never ends.
struct GrenadeKind {
  GrenadeModel model;
  float mass;  // kg
  float drag;
  float fuse;  // seconds on the thrower's grenade
  bool isDummy;
  bool stick;  // a stick grenade: a head on a wooden handle; else an egg
  float headRadius;
  float handleLength;
  Color color;
};

struct GrenadeTable {
  // In GrenadeModel order: 0 MK2 (thrown by team "Blue"), 1 M24 (team "Red").
  static std::span<const GrenadeKind> All();
  static const GrenadeKind& Of(GrenadeModel model);
};
