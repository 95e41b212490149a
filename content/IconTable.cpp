/*
 * Keeps the recipes of the icons that are not arms in constant arrays and hands them out as
 * read-only spans or references. The accessors compute nothing: what they return points at static
 * storage, so it stays valid for the whole run and needs no copy. An entry's place in its array
 * and the spelling of its name both carry meaning, so reordering or renaming is a change of
 * behaviour.
 */
#include "content/IconTable.h"

#include <array>

namespace {
// The same values as IconTable::ARM_ICON_COLOR, so arm icons and these keep one tint.
constexpr Color WHITE{0.94f, 0.94f, 0.92f};
constexpr Color AMBER{1.f, 0.78f, 0.30f};
constexpr Color RED{0.90f, 0.20f, 0.18f};

// With an eighth entry this fails to compile until the 7 is raised; with one removed it still
// compiles and ends in a recipe with an empty name and size 0.
constexpr std::array<IconRecipe, 7> OTHER_VECTORS = {{
    {"Kill_Grenade", IconShape::GrenadeKill, 64, WHITE},
    {"Kill_Shell", IconShape::ShellKill, 64, WHITE},
    {"Enter_Vehicle", IconShape::EnterVehicle, 64, WHITE},
    {"Ammo_Cannon", IconShape::CannonAmmo, 64, WHITE},
    {"Ammo_MachineGun", IconShape::MachineGunAmmo, 64, WHITE},
    {"No_Gadget", IconShape::NoGadget, 64, WHITE},
    {"No_Weapon", IconShape::NoWeapon, 64, WHITE},
}};

constexpr std::array<IconRecipe, 2> OPTICS = {{
    {"Iron Sights", IconShape::IronSights, 64, WHITE},
    {"Telescopic Sight", IconShape::TelescopicSight, 64, WHITE},
}};

// Splitting "Sight_pitchfork" at "_" gives "pitchfork" as the second part; an extra "_" before it
// would shift the type.
constexpr std::array<IconRecipe, 4> SIGHTS = {{
    {"Sight_patridge", IconShape::SightPatridge, 64, WHITE},
    {"Sight_pitchfork", IconShape::SightPitchfork, 64, WHITE},
    {"Sight_triangle", IconShape::SightTriangle, 64, WHITE},
    {"Sight_scope", IconShape::SightScope, 64, WHITE},
}};

constexpr IconRecipe MAGNIFICATION = {"Magnification", IconShape::Magnification, 64, WHITE};

// "ClassLabel_Medic" lower-cased is "classlabel_medic", which contains "medic".
constexpr std::array<IconRecipe, 5> CLASS_LABELS = {{
    {"ClassLabel_Assault", IconShape::RoleAssault, 64, WHITE},
    {"ClassLabel_Medic", IconShape::RoleMedic, 64, WHITE},
    {"ClassLabel_Support", IconShape::RoleSupport, 64, WHITE},
    {"ClassLabel_Scout", IconShape::RoleScout, 64, WHITE},
    {"ClassLabel_Tanker", IconShape::RoleTanker, 64, WHITE},
}};

constexpr std::array<IconRecipe, 4> CROSSHAIRS = {{
    {"Crosshair_Blocked", IconShape::CrosshairBlocked, 64, RED},
    {"Crosshair_Default", IconShape::CrosshairDefault, 64, WHITE},
    {"Crosshair_Cannon", IconShape::CrosshairCannon, 64, AMBER},
    {"Crosshair_Launcher", IconShape::CrosshairLauncher, 64, WHITE},
}};

constexpr IconRecipe INDICATOR_ARROW = {"Indicator_Arrow", IconShape::IndicatorArrow, 64, RED};
constexpr IconRecipe INDICATOR_RING = {"Indicator_Ring", IconShape::IndicatorRing, 64, RED};
}  // namespace

std::span<const IconRecipe> IconTable::OtherVectors() { return OTHER_VECTORS; }
std::span<const IconRecipe> IconTable::Optics() { return OPTICS; }
std::span<const IconRecipe> IconTable::Sights() { return SIGHTS; }
const IconRecipe& IconTable::Magnification() { return MAGNIFICATION; }
std::span<const IconRecipe> IconTable::ClassLabels() { return CLASS_LABELS; }
std::span<const IconRecipe> IconTable::Crosshairs() { return CROSSHAIRS; }
const IconRecipe& IconTable::IndicatorArrow() { return INDICATOR_ARROW; }
const IconRecipe& IconTable::IndicatorRing() { return INDICATOR_RING; }
