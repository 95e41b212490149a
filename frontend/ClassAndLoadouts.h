#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "match/SharedTypes.h"

// The loadout strings of the class roles: pairs of a key and its value in parentheses,
// "primary(4)sidearm(0)magnification(1.50)gadget(0)", stored under the role's name.
struct ClassAndLoadouts {
  // The value of `item` in the role's string; with no item, the whole string (empty when none
  // is stored). None when the string lacks parentheses or the key.
  static std::optional<std::string> ClassGet(std::string_view role, std::optional<std::string_view> item);
  // Replaces or appends one pair and stores the string; a missing value removes the pair.
  static void ClassSet(std::string_view role, std::string_view item, std::optional<std::string_view> value);
  // The same rules on a string, for callers that hold one.
  static std::optional<std::string> LoadoutValue(std::string_view loadout, std::string_view item);
  static std::string LoadoutWith(std::string_view loadout, std::string_view item,
                                 std::optional<std::string_view> value);
  static std::string_view DefaultLoadout(ClassRole role);
  // Stores the defaults of the first four roles when `role` has no string, the tanker's when it
  // has none, and mends a support string that carries the sub-machine gun.
  static void EnsureDefaults(ClassRole role);
};
