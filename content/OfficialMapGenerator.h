#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "world/MapFolder.h"

// The four files of a map folder as bytes.
struct MapFolderFiles {
  std::string mapText;
  std::vector<uint8_t> heightMap;
  std::vector<uint8_t> colorMap;
  std::vector<uint8_t> thumbnail;

  std::span<const uint8_t> Bytes(MapFolder::File file) const;
  // Creates the folder when missing and replaces each file whole; false, logged, when it cannot.
  bool WriteTo(const std::filesystem::path& folder) const;
};

// Builds the official map "Durareze" from its plan: the same bytes on every run, since every
// choice comes from fixed seeds and the pictures are encoded at the map folder's qualities.
// The built-in copy under resources/Editor_Maps/Durareze/ is this output.
struct OfficialMapGenerator {
  static constexpr std::string_view MAP_NAME = "Durareze";
  static MapFolderFiles Generate();
};
