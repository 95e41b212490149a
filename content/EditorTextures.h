#pragma once
#include <filesystem>
#include <vector>

#include "content/GeneratedFiles.h"

// The cube textures of the built-in "Editor_Textures" folder: small tiling surfaces (brick,
// planks, concrete...) and, for each, its normal map named with "_normal". The built-in files
// are this output: the same bytes on every run, since every surface comes from fixed seeds.
struct EditorTextures {
  // Named without the folder and the ".jpg".
  using File = GeneratedFile;
  static constexpr int SIZE = 64;
  static constexpr int QUALITY = 90;

  static std::vector<File> Generate();
  // Creates the folder when missing and replaces each file whole; false, logged, when it cannot.
  static bool WriteTo(const std::filesystem::path& folder);
};
