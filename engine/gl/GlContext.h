#pragma once
#include <string>

// The OpenGL functions of the context current on this thread, loaded through GLEW.
struct GlContext {
  // False (and logged) when the loader fails or the context is older than 3.3.
  static bool Load();
  // "vendor renderer, version", for the log and the debug overlay.
  static std::string Description();
  // Logs the first GL error since the last check, tagged with `where`; true when there was one.
  static bool CheckError(const char* where);
};
