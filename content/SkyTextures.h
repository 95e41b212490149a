#pragma once
#include <filesystem>
#include <vector>

#include "content/GeneratedFiles.h"

// The sky panoramas of the built-in "Editor_Skys" folder, one for each look the weather
// presets name: a sphere of sky unrolled by direction (left to right all the way round,
// bottom to top from straight down to straight up), with clouds. The built-in files are
// this output: the same bytes on every run.
struct SkyTextures {
  static constexpr int WIDTH = 512;
  static constexpr int HEIGHT = 256;
  static constexpr int QUALITY = 88;

  static std::vector<GeneratedFile> Generate();
  static bool WriteTo(const std::filesystem::path& folder);
};
