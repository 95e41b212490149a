#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The built-in resources: files of the resources/ folder compiled into the program, named
// by their path without the extension ("Editor_Maps/Durareze/Map", "ServerConfig").
// Lookups only ever consult this fixed table; no outside text becomes a file path.
struct Resources {
  static std::optional<std::span<const uint8_t>> Load(std::string_view name);
  static std::optional<std::string> LoadText(std::string_view name);
  // Names under a folder prefix such as "Editor_Textures/", in name order.
  static std::vector<std::string> List(std::string_view folder);

  struct Entry {
    const char* name;
    const uint8_t* data;
    size_t size;
  };
  // Filled by the generated table of the program's resources.
  static void Register(std::span<const Entry> entries);
};

// Defined by the generated table of the program's resources (cmake/Resources.cmake);
// programs and tests that use built-in resources call it once at start-up.
void RegisterBuiltinResources();
