#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "match/SharedTypes.h"
#include "soldier/Weapon.h"

// How a firearm looks, in metres along its length (z forward, the grip at the origin): the
// procedural model, its hand-held prop and its icon are drawn from these.
struct WeaponShape {
  float length;        // muzzle to butt
  float barrelLength;  // the bare barrel ahead of the body
  float bodyHeight;
  float stockLength;     // 0: no stock (pistols, the Sten's frame counts as one)
  float magazineLength;  // 0: no box magazine (belt-fed guns, internal magazines)
  bool magazineOnSide;   // the Sten's magazine sticks out to the left
  bool magazineOnTop;
  Color furniture;  // stock and grip
  Color metal;
};

// One firearm's tuning. Rifles hit hard and slowly, sub-machine guns fire fast and hit
// weakly, machine guns are heavy: much damage a second, long reloads, hard kicks.
struct WeaponKind {
  WeaponModel model;
  Weapon::WeaponClass weaponClass;
  std::string_view allowedClass;
  WeaponFireMode fireMode;
  int fireRate;     // rounds per second
  int damage;       // base damage of a hit
  int bulletSpeed;  // launch impulse of a bullet of mass 1, so also its speed in m/s
  int range;        // metres
  float magnification;
  int magazine;  // rounds in a full magazine
  int spare;     // spare rounds at deploy
  bool boltAction;
  float bulletShellDelay;  // the casing of a bolt-action rifle leaves with the bolt
  float reloadTime;        // the "_Reload" clip, which sets the reload time
  float boltTime;          // the "_Bolt_Action" clip; 0 without a bolt
  Vector3 forces;          // sideways, vertical and backward kick
  bool hasSoundLoop;       // one looping report for a whole burst
  float pitchOffset;
  float calibre;       // millimetres: sets the pitch and weight of the report
  bool dropsMagazine;  // a magazine or clip falls out with the last round and on reload
  bool overheats;
  int bipodLegs;
  bool hasShellHatch;
  std::vector<Weapon::WeaponSightTypes> sights;
  float propUnit;  // metres per unit of the hand-held prop's own space
  WeaponShape shape;
};

struct WeaponTable {
  // In WeaponModel order: entry i is model i.
  static std::span<const WeaponKind> All();
  static const WeaponKind& Of(WeaponModel model);
};
