#pragma once
#include <filesystem>

#include "engine/image/Texture2D.h"

// The picture on the screen's back buffer: the frame drawn so far, before it is shown.
struct GlScreenshot {
  // RGB24, the size of the screen.
  static Texture2D Capture();
  // Writes the capture as PNG; false (and logged) when the file cannot be written.
  static bool WritePng(const std::filesystem::path& file);
};
