/*
 * Reads and edits class loadouts, stored as text of the form item(value)item(value) under the
 * role's name. Both reading and editing split the text at its parentheses, which puts items at
 * even positions and their values at the odd ones after them. ClassGet and ClassSet join this text
 * handling to the settings store, and EnsureDefaults fills the store beforehand. Nothing is
 * escaped, so items and values must not contain parentheses themselves.
 */
#include "frontend/ClassAndLoadouts.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StringUtil.h"

namespace {
// "primary(4)gadget(0)" gives "primary", "4", "gadget", "0" and a last empty piece for the text
// after the final parenthesis. That extra piece is why the loops over the result stop one short of
// the end.
std::vector<std::string> SplitPairs(std::string_view loadout) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : loadout) {
    if (c == '(' || c == ')') {
      parts.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  parts.push_back(current);
  return parts;
}

bool HasParentheses(std::string_view text) {
  return text.find('(') != std::string_view::npos && text.find(')') != std::string_view::npos;
}
}  // namespace

std::optional<std::string> ClassAndLoadouts::LoadoutValue(std::string_view loadout, std::string_view item) {
  if (!HasParentheses(loadout)) return std::nullopt;
  const std::vector<std::string> parts = SplitPairs(loadout);
  // Steps by two, so a value that happens to equal the item's name is not taken for it. With
  // duplicate items the first one wins.
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    if (parts[i] == item) return parts[i + 1];
  return std::nullopt;
}

// Without an item the whole text comes back, so nullopt means that the item asked for was not
// found.
std::optional<std::string> ClassAndLoadouts::ClassGet(std::string_view role, std::optional<std::string_view> item) {
  const std::string loadout = SettingsStore::GetString(role);
  if (!item) return loadout;
  return LoadoutValue(loadout, *item);
}

// A value replaces or appends, nullopt removes. From "primary(4)sidearm(0)", primary set to 2
// gives "primary(2)sidearm(0)", primary removed gives "sidearm(0)", and gadget set to 1 gives
// "primary(4)sidearm(0)gadget(1)".
std::string ClassAndLoadouts::LoadoutWith(std::string_view loadout, std::string_view item,
                                          std::optional<std::string_view> value) {
  const auto pair = [&] { return std::string(item) + "(" + std::string(value.value_or("")) + ")"; };
  // Empty text lands here too, so the first item ever set becomes the whole loadout.
  if (!HasParentheses(loadout)) return std::string(loadout) + (value ? pair() : "");
  std::vector<std::string> parts = SplitPairs(loadout);
  std::string rebuilt;
  bool matched = false;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    if (i % 2 == 0) {
      if (parts[i] == item) {
        matched = true;
        if (value) {
          parts[i + 1] = std::string(*value);
        } else {
          parts[i].clear();
          parts[i + 1].clear();
        }
      }
      rebuilt += parts[i];
    } else if (!parts[i].empty()) {
      rebuilt += "(" + parts[i] + ")";
    }
  }
  if (!matched && value) rebuilt += pair();
  return rebuilt;
}

void ClassAndLoadouts::ClassSet(std::string_view role, std::string_view item, std::optional<std::string_view> value) {
  const std::string result = LoadoutWith(SettingsStore::GetString(role), item, value);
  Log::Info("[Menu] saving to inventory >> " + std::string(role) + ":" + result);
  SettingsStore::SetString(role, result);
}

std::string_view ClassAndLoadouts::DefaultLoadout(ClassRole role) {
  switch (role) {
    case ClassRole::assault: return "primary(4)sidearm(0)magnification(1.50)gadget(0)";
    case ClassRole::medic: return "primary(2)sidearm(0)magnification(1.50)";
    case ClassRole::support: return "primary(5)sidearm(0)magnification(1.50)";
    case ClassRole::scout: return "primary(3)sidearm(0)magnification(6)sight(scope)";
    case ClassRole::tanker: return "primary(2)sidearm(0)magnification(1.50)";
  }
  return "";
}

void ClassAndLoadouts::EnsureDefaults(ClassRole role) {
  if (!SettingsStore::HasKey(EnumName(role)))
    for (ClassRole r : {ClassRole::assault, ClassRole::medic, ClassRole::support, ClassRole::scout})
      SettingsStore::SetString(EnumName(r), std::string(DefaultLoadout(r)));
  // The tanker has a key test of its own because the loop above leaves it out; it is filled
  // whichever role was asked for.
  if (!SettingsStore::HasKey("tanker")) SettingsStore::SetString("tanker", std::string(DefaultLoadout(ClassRole::tanker)));
  const std::string support = SettingsStore::GetString("support");
  // The closing parenthesis in the search keeps a value such as 20 from matching. A match resets
  // the whole support loadout, not just its primary.
  if (SettingsStore::HasKey("support") && support.find("primary(2)") != std::string::npos) {
    SettingsStore::SetString("support", std::string(DefaultLoadout(ClassRole::support)));
    Log::Warning("[Loadouts] fixed support class primary weapon, changed from 2(mp40) to 5(mg42).");
  }
}

// Both lists must stay in ascending order, as ClampedMagnification takes their ends for the
// limits. They are static, so the returned span stays valid after the call.
std::span<const float> ClassAndLoadouts::MagnificationChoices(bool scope) {
  static constexpr std::array<float, 4> iron = {1.f, 1.25f, 1.5f, 2.f};
  static constexpr std::array<float, 4> scoped = {5.f, 6.f, 8.f, 10.f};
  return scope ? std::span<const float>(scoped) : std::span<const float>(iron);
}

// Gives a number only when the stored one has to change; nullopt means unreadable or already
// within the limits. Without a scope 6 gives 2 and 0.5 gives 1, while 1.3 gives nullopt although
// it is not in the list, since only the ends are compared.
std::optional<float> ClassAndLoadouts::ClampedMagnification(std::string_view stored, bool scope) {
  const std::optional<float> value = NumberText::ParseFloat(stored);
  if (!value) return std::nullopt;
  const std::span<const float> choices = MagnificationChoices(scope);
  if (*value < choices.front()) return choices.front();
  if (*value > choices.back()) return choices.back();
  return std::nullopt;
}
