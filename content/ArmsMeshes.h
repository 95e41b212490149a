#pragma once
#include <memory>

#include "content/GadgetTable.h"
#include "content/GrenadeTable.h"
#include "content/WeaponTable.h"
#include "engine/core/Vector3.h"

class Mesh;

// Where a firearm's parts sit in its own space (metres, z forward, the grip at the origin),
// shared by its model, its prop and the points the weapon code uses.
struct GunLayout {
  float butt;     // z of the butt
  float muzzle;   // z of the muzzle
  float bodyTop;  // y of the top of the body, where the sights sit
  Vector3 sightPosition;
  Vector3 ejectionPort;
  Vector3 bipodPivot;
};

// The arms' low-poly meshes, built in code; each part carries its colour in its vertices.
struct ArmsMeshes {
  static GunLayout Layout(const WeaponShape& shape);
  static std::shared_ptr<Mesh> Gun(const WeaponKind& weapon);
  static std::shared_ptr<Mesh> Sight(Weapon::WeaponSightTypes type);
  static std::shared_ptr<Mesh> BipodLeg();
  static std::shared_ptr<Mesh> ShellHatch();
  static std::shared_ptr<Mesh> Magazine(const WeaponKind& weapon);
  // Launchers along z from the grip; pouches centred on their origin.
  static std::shared_ptr<Mesh> Gadget(const GadgetKind& gadget);
  static std::shared_ptr<Mesh> Grenade(const GrenadeKind& grenade);
  // The first-person forearms that reach the grip from behind, painted in the uniform.
  static std::shared_ptr<Mesh> Sleeves();
  // The disc at the back of a telescopic sight that shows its picture, facing -z.
  static std::shared_ptr<Mesh> ScopePicture();
  // A thin streak along z, centred on its origin.
  static std::shared_ptr<Mesh> Tracer();
  static std::shared_ptr<Mesh> Casing();
  // A flat square facing -z, for the crosshair.
  static std::shared_ptr<Mesh> Quad();
};
