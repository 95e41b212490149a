#pragma once
#include <span>
#include <string_view>

#include "engine/core/Color.h"

// What a flat icon shows; IconPainter draws each.
enum class IconShape {
  GrenadeKill,
  ShellKill,
  EnterVehicle,
  CannonAmmo,
  MachineGunAmmo,
  NoGadget,
  NoWeapon,
  IronSights,
  TelescopicSight,
  SightPatridge,
  SightPitchfork,
  SightTriangle,
  SightScope,
  Magnification,
  RoleAssault,
  RoleMedic,
  RoleSupport,
  RoleScout,
  RoleTanker,
  CrosshairBlocked,
  CrosshairDefault,
  CrosshairCannon,
  CrosshairLauncher,
  IndicatorArrow,
  IndicatorRing,
};

struct IconRecipe {
  std::string_view name;
  IconShape shape;
  int size;  // square, in pixels
  Color color;
};

// The asset library's icons that do not picture an arm, each list in its slot order. The
// arms' own icons are drawn from their weapon, gadget and grenade tables.
struct IconTable {
  // 0 grenade kill, 1 tank shell kill, 2 enter a vehicle, 3 cannon ammunition, 4 machine-gun
  // ammunition, 5 no gadget, 6 a seat without a weapon.
  static std::span<const IconRecipe> OtherVectors();
  // Named for display in the loadout's optics list.
  static std::span<const IconRecipe> Optics();
  // The second "_"-separated part of each name is its sight type.
  static std::span<const IconRecipe> Sights();
  static const IconRecipe& Magnification();
  // Lower-cased, each name contains its class role.
  static std::span<const IconRecipe> ClassLabels();
  // 0 blocked, 1 default, 2 cannon, 3 launcher.
  static std::span<const IconRecipe> Crosshairs();
  // The grenade warning's arrow (pointing up) and the ring behind its icon.
  static const IconRecipe& IndicatorArrow();
  static const IconRecipe& IndicatorRing();
  // Weapon and gadget icons: wide, in pixels.
  static constexpr int ARM_ICON_WIDTH = 128;
  static constexpr int ARM_ICON_HEIGHT = 48;
  static constexpr int GRENADE_ICON_SIZE = 48;
  static constexpr int FLAG_WIDTH = 96;
  static constexpr int FLAG_HEIGHT = 64;
  static constexpr Color ARM_ICON_COLOR{0.94f, 0.94f, 0.92f};
};
