#pragma once
#include <filesystem>
#include <vector>

#include "content/GeneratedFiles.h"

// The pictures of the editor's object cards, the built-in "Editor_Objects_Thumbnail"
// folder: one per placeable template, named after it. Each is the template itself, built
// and drawn from the front left and above by a small depth-buffered rasteriser of its own
// (no drawing backend is needed, so the tool and the tests make the same bytes); templates
// with nothing to draw (bot paths, smoke) get a pictogram.
struct ObjectThumbnails {
  static constexpr int SIZE = 96;
  static constexpr int QUALITY = 85;

  // Needs a current engine with the placeable templates registered; the templates built
  // are destroyed again at the end of the frame.
  static std::vector<GeneratedFile> Generate();
  static bool WriteTo(const std::filesystem::path& folder);
};
