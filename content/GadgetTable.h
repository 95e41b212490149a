#pragma once
#include <span>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"

// One gadget's tuning. Launchers fire one slow round that bursts on contact; the pouches
// hold no rounds, so held they neither fire nor reload.
struct GadgetKind {
  GadgetModel model;
  std::string_view allowedClass;
  bool launcher;
  int fireRate;     // rounds per second
  int damage;       // the burst's damage message value
  int bulletSpeed;  // launch impulse of a round of mass 1, so its speed in m/s
  int range;        // metres
  float magnification;
  int ammo;          // rounds loaded
  int spare;         // spare rounds (launchers get 2 in a match of several players)
  float reloadTime;  // the "_Reload" clip, which sets the reload time
  float deployTime;  // a "_Deploy" state the launcher cannot fire in; 0 without one
  Vector3 forces;    // sideways, vertical and backward kick
  float tubeLength;  // metres; the pouches' size along z
  float tubeRadius;
  Color color;
};

struct GadgetTable {
  // In GadgetModel order: entry i is model i.
  static std::span<const GadgetKind> All();
  static const GadgetKind& Of(GadgetModel model);
};
