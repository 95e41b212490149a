/*
 * Takes names apart at the last underscore and builds new ones from a base and a number.
 * NameSpawned ties this together: it keeps the number a name brings along or takes the next from
 * the counter, and returns the counter's new value for the caller to carry on with.
 */
#include "world/SpawnRules.h"

#include <algorithm>
#include <limits>

#include "engine/core/NumberText.h"
#include "engine/core/Templates.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string SpawnRules::BaseName(std::string_view name) {
  const size_t underscore = name.rfind('_');
  // Only the last character is tested: "Crate_12" gives "Crate" and "Wall_A2" gives "Wall", but
  // "Crate12" stays whole.
  if (name.empty() || !IsDigit(name.back()) || underscore == std::string_view::npos) return std::string(name);
  return std::string(name.substr(0, underscore));
}

std::optional<int> SpawnRules::FileId(std::string_view name) {
  const size_t underscore = name.rfind('_');
  const std::string_view id = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
  // Stricter than BaseName, as each character must be a digit: "Wall_A2" has no id.
  if (id.empty() || !std::all_of(id.begin(), id.end(), IsDigit)) return std::nullopt;
  return NumberText::ParseInt(id);
}

std::optional<std::string> SpawnRules::PlaceableTemplate(std::string_view baseName) {
  std::string key = std::string(TEMPLATE_FOLDER) + std::string(baseName);
  if (!Templates::Has(key)) return std::nullopt;
  return key;
}

SpawnRules::Naming SpawnRules::NameSpawned(std::string_view name, std::string_view templateName, int spawnedId,
                                           bool duplicate) {
  // A duplicate drops its number, or it would share the original's name.
  const auto id = duplicate ? std::nullopt : FileId(name);
  // The counter only moves up: id 7 lifts a counter of 3 to 7, while id 2 leaves it at 3. The cap
  // limits how far a number in a name can push it.
  if (id)
    return {std::string(templateName) + "_" + std::to_string(*id), std::max(spawnedId, std::min(*id, MAX_FILE_ID))};
  // A counter set from outside may already stand at the top; names then repeat, ids never wrap.
  const int next = spawnedId < std::numeric_limits<int>::max() ? spawnedId + 1 : spawnedId;
  return {BaseName(name) + "_" + std::to_string(next), next};
}

// Measures the length of the scale vector, so a uniform scale of 1 counts as about 1.73.
bool SpawnRules::ListsDestructable(const Vector3& scale) { return scale.magnitude() <= MAX_DESTRUCTABLE_SCALE; }
