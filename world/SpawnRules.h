#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"

// The rules by which a map line or the editor places an object: its template, its name
// (template + "_" + id) and the id counter, and whether it may break.
struct SpawnRules {
  // Placeable templates are registered under this folder, so a name from a file can only
  // ever reach a placeable template, never another template or a path.
  static constexpr std::string_view TEMPLATE_FOLDER = "Editor_Objects/";
  // Ids taken from a file lift the counter at most this far, leaving over a billion fresh
  // ids before it could overflow.
  static constexpr int MAX_FILE_ID = 1'000'000'000;
  // Larger copies of a destructible template never break.
  static constexpr float MAX_DESTRUCTABLE_SCALE = 5.f;

  // The name less its "_" + id when it ends in a digit and holds a "_"; otherwise the name.
  static std::string BaseName(std::string_view name);
  // The id after the last "_" when it is decimal digits only and fits an int.
  static std::optional<int> FileId(std::string_view name);
  // The registered template a base name stands for, or none.
  static std::optional<std::string> PlaceableTemplate(std::string_view baseName);

  struct Naming {
    std::string name;
    int spawnedId = 0;
    bool operator==(const Naming&) const = default;
  };
  // The name a placed object takes and the counter after it: a name with an id keeps it
  // (unless it is a duplicate) and lifts the counter to it; any other takes the next id.
  static Naming NameSpawned(std::string_view name, std::string_view templateName, int spawnedId,
                            bool duplicate = false);

  // A destructible object is listed with the map's breakables only up to this scale.
  static bool ListsDestructable(const Vector3& scale);
};
