#pragma once
#include <string>

// What this machine and its drawing device are, for the log. The drawing backend that
// starts on a peer fills in the device's entries; without one they describe no device.
struct SystemInfo {
  // Main memory in megabytes.
  static int systemMemorySize();
  static inline thread_local std::string graphicsDeviceName = "Null Device";
  static inline thread_local int graphicsShaderLevel = 0;
  static inline thread_local bool supportsInstancing = false;
  static inline thread_local bool supportsTessellation = false;
};
