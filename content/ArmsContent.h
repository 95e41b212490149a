#pragma once
#include <string>
#include <string_view>

#include "match/SharedTypes.h"

class GameLibrary;

// The names of the arms' templates and of the effects the asset library pools.
struct ArmsContent {
  static constexpr std::string_view BULLET = "Bullet";
  static constexpr std::string_view BULLET_SHELL = "BulletShell";
  static constexpr std::string_view GRENADE_INDICATOR = "GrenadeIndicator";
  static constexpr std::string_view CROSSHAIR = "Crosshair";

  // The owner's first-person weapon: "Weapon_" + the model's name.
  static std::string WeaponTemplate(WeaponModel model);
  // The weapon in a soldier's hand, dropped or previewed: "WeaponProp_" + the model's name.
  static std::string WeaponPropTemplate(WeaponModel model);
  static std::string GadgetTemplate(GadgetModel model);
  static std::string GadgetPropTemplate(GadgetModel model);
  static std::string GrenadeTemplate(GrenadeModel model);
  // The magazine or clip that falls out of a weapon: "Magazine_" + the model's name.
  static std::string MagazineTemplate(WeaponModel model);
};

// Registers every template of the arms (weapons, props, gadgets, grenades, magazines, the
// bullet, the casing, impacts, blasts, fires, the grenade warning, the crosshair) and the
// nations' soldier models; later calls do nothing.
void RegisterArmsContent();

// Sets every template list, icon, sound, curve, mixer group and nation of a library in the
// orders its slots expect. Call it before the library's scene starts.
void FillGameLibrary(GameLibrary& library);
