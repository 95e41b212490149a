/*
 * Turns enumeration values into text and back by position: a value's number is the index of its
 * name in the matching enum_names table. EnumText holds the two conversions once, and a macro
 * wraps it for each enumeration as an EnumName overload and a Parse function. The enumerations
 * therefore have to run from 0 without gaps, in the same order as their tables. Reordering one
 * side alone makes names and values disagree without a compile error.
 */
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The enumerations that every subsystem shares. Their value names travel as text (in
// feeds, the explosion record, loadout strings, logs), so each has a name table.

enum class NationID { GER = 0, UK = 1 };
enum class DamageType { accident = 0, bullet, launcher, grenade, shell, vehicleExplosion, artillery, nuke };
enum class WeaponModel {
  M1915 = 0, M1Garand, MP40, Kar98k, STG44, MG42, Sten, MG34, M2Browning, Welrod,
  ThompsonM1A1, M3GreaseGun, WaltherP38, BAR1918A2, VG15
};
enum class GadgetModel { Bazooka = 0, Panzerfaust, BandagePouch, AmmoPouch, Panzerchreck };
enum class GrenadeModel { MK2 = 0, M24 = 1 };
enum class InventoryType { weapon = 0, gadget, grenade, medicPouch, ammoPouch };
enum class VehicleType { none = 0, jeep, tank, airplane };
enum class VehicleModel { jagdpanther = 0, shermanFirefly = 1 };
// The byte-wide underlying type keeps a stored state to one byte; the other enumerations here have
// the default int.
enum class UserState : uint8_t { client = 0, host, admin, kicked, banned };
enum class GraphicsAmount { low = 0, medium, high, ultra };
enum class MaterialType { none = 0, brick, wood, metal };
enum class ClassRole { assault = 0, medic, support, scout, tanker };
enum class WeatherCondition {
  morningPartlyCloudy = 0, sunrisePartlyCloudy, afternoonOvercast, afternoonRain, afternoonSnow
};
enum class TerrainCondition { clearCondition = 0, rainCondition, snowCondition, heavySnowCondition };

namespace enum_names {
// Inside this namespace the table's name hides the enumeration's, so the two can share it;
// outside, the table is reached as enum_names::NationID. A new enumerator needs its name at the
// same position and a larger size. If only the size grows, the extra entry is an empty name, which
// Parse would match to empty text.
inline constexpr std::array<std::string_view, 2> NationID = {"GER", "UK"};
inline constexpr std::array<std::string_view, 8> DamageType = {
    "accident", "bullet", "launcher", "grenade", "shell", "vehicleExplosion", "artillery", "nuke"};
inline constexpr std::array<std::string_view, 15> WeaponModel = {
    "M1915", "M1Garand", "MP40", "Kar98k", "STG44", "MG42", "Sten", "MG34", "M2Browning", "Welrod",
    "ThompsonM1A1", "M3GreaseGun", "WaltherP38", "BAR1918A2", "VG15"};
inline constexpr std::array<std::string_view, 5> GadgetModel = {"Bazooka", "Panzerfaust", "BandagePouch",
                                                                "AmmoPouch", "Panzerchreck"};
inline constexpr std::array<std::string_view, 2> GrenadeModel = {"MK2", "M24"};
inline constexpr std::array<std::string_view, 5> InventoryType = {"weapon", "gadget", "grenade", "medicPouch",
                                                                  "ammoPouch"};
inline constexpr std::array<std::string_view, 4> VehicleType = {"none", "jeep", "tank", "airplane"};
inline constexpr std::array<std::string_view, 2> VehicleModel = {"jagdpanther", "shermanFirefly"};
inline constexpr std::array<std::string_view, 5> UserState = {"client", "host", "admin", "kicked", "banned"};
inline constexpr std::array<std::string_view, 4> GraphicsAmount = {"low", "medium", "high", "ultra"};
inline constexpr std::array<std::string_view, 4> MaterialType = {"none", "brick", "wood", "metal"};
inline constexpr std::array<std::string_view, 5> ClassRole = {"assault", "medic", "support", "scout", "tanker"};
// WeatherOverride's random preset takes its range from the size of this table and the ground
// table, so a condition added here can be drawn as well.
inline constexpr std::array<std::string_view, 5> WeatherCondition = {
    "morningPartlyCloudy", "sunrisePartlyCloudy", "afternoonOvercast", "afternoonRain", "afternoonSnow"};
inline constexpr std::array<std::string_view, 4> TerrainCondition = {"clearCondition", "rainCondition",
                                                                     "snowCondition", "heavySnowCondition"};
}  // namespace enum_names

// Refers to the table without copying it, so the table must outlive this object; the enum_names
// tables last for the whole program.
template <class E, size_t N>
struct EnumText {
  const std::array<std::string_view, N>& names;
  // The value's name; a number outside the enumeration gives its decimal text.
  std::string Name(E value) const {
    // Signed and wide, so that a negative value fails the range test instead of wrapping into a
    // large index.
    const auto index = static_cast<long long>(value);
    // ClassRole 1 gives "medic", while 7 lies past the five names and gives "7".
    if (index >= 0 && static_cast<size_t>(index) < N) return std::string(names[index]);
    return std::to_string(index);
  }
  // Only the exact spelling matches, case included: "medic" parses, "Medic" does not. The decimal
  // text that Name gives for a number outside the table does not parse back either.
  std::optional<E> Parse(std::string_view text) const {
    for (size_t i = 0; i < N; ++i)
      if (names[i] == text) return static_cast<E>(i);
    return std::nullopt;
  }
};

// EnumName can be one overloaded name because its argument picks the type. The parsers all take a
// string_view and differ only in what they return, which C++ cannot overload on, so the type's
// name is pasted into theirs.
#define HEDGEROW_ENUM_TEXT(Type) \
  inline std::string EnumName(Type v) { return EnumText<Type, enum_names::Type.size()>{enum_names::Type}.Name(v); } \
  inline std::optional<Type> Parse##Type(std::string_view t) { \
    return EnumText<Type, enum_names::Type.size()>{enum_names::Type}.Parse(t); \
  }
HEDGEROW_ENUM_TEXT(NationID)
HEDGEROW_ENUM_TEXT(DamageType)
HEDGEROW_ENUM_TEXT(WeaponModel)
HEDGEROW_ENUM_TEXT(GadgetModel)
HEDGEROW_ENUM_TEXT(GrenadeModel)
HEDGEROW_ENUM_TEXT(InventoryType)
HEDGEROW_ENUM_TEXT(VehicleType)
HEDGEROW_ENUM_TEXT(VehicleModel)
HEDGEROW_ENUM_TEXT(UserState)
HEDGEROW_ENUM_TEXT(GraphicsAmount)
HEDGEROW_ENUM_TEXT(MaterialType)
HEDGEROW_ENUM_TEXT(ClassRole)
HEDGEROW_ENUM_TEXT(WeatherCondition)
HEDGEROW_ENUM_TEXT(TerrainCondition)
#undef HEDGEROW_ENUM_TEXT
