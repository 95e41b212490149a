#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/PropertyMap.h"
#include "engine/render/TextureRef.h"

// The values every shader of this peer can read by name ("_GlobalCpuTime",
// "_TerrainMaskGlobal"...). As with materials, colours and vectors share a table and
// integers are floats; missing values read as 0, clear and none.
struct Shader {
  static void SetGlobalFloat(std::string_view name, float value);
  static void SetGlobalInt(std::string_view name, int value);
  static void SetGlobalColor(std::string_view name, Color value);
  static void SetGlobalVector(std::string_view name, Vector4 value);
  static void SetGlobalTexture(std::string_view name, TextureRef texture);

  static float GetGlobalFloat(std::string_view name);
  static int GetGlobalInt(std::string_view name);
  static Color GetGlobalColor(std::string_view name);
  static Vector4 GetGlobalVector(std::string_view name);
  static TextureRef GetGlobalTexture(std::string_view name);

  // For a drawing backend, which uploads them again when the revision moves.
  static const PropertyMap<float>& globalFloats();
  static const PropertyMap<Vector4>& globalVectors();
  static const PropertyMap<TextureRef>& globalTextures();
  static uint64_t globalsRevision();
};
