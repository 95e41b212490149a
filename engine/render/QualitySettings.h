#pragma once
#include <string>
#include <vector>

enum class ShadowQuality { Disable, HardOnly, All };
enum class ShadowResolution { Low, Medium, High, VeryHigh };
enum class AnisotropicFiltering { Disable, Enable, ForceEnable };

// How much the drawing backend spends on this peer. The game sets these from its graphics
// level; a backend reads them each frame.
struct QualitySettings {
  // Above 1 keeps detailed levels of LOD groups at larger distances.
  static inline thread_local float lodBias = 1.f;
  static inline thread_local int maximumLODLevel = 0;
  static inline thread_local ShadowQuality shadows = ShadowQuality::All;
  static inline thread_local ShadowResolution shadowResolution = ShadowResolution::Medium;
  // Metres; 0 draws no shadows.
  static inline thread_local float shadowDistance = 150.f;
  static inline thread_local AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  // Samples per pixel: 0, 2, 4 or 8.
  static inline thread_local int antiAliasing = 0;
  static inline thread_local int vSyncCount = 1;
  // Mip levels skipped on every texture: 0 full size, 1 half...
  static inline thread_local int masterTextureLimit = 0;
  static inline thread_local int pixelLightCount = 4;

  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // Clamped to the named levels.
  static void SetQualityLevel(int index);
};
