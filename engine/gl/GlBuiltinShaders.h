#pragma once
#include <string_view>

#include "engine/gl/GlProgram.h"

// The GLSL of one built-in shader and the defaults of its named properties.
struct GlShaderSource {
  std::string_view vertex;
  std::string_view fragment;
  GlPropertyDefaults defaults;
};

// The shaders this backend draws with. A material picks a scene shader by its shader name
// when that is one of these ("Standard", "Unlit", "Terrain", "Triplanar"); any other name
// is drawn by what the material holds: four layers "_MainTex1".."_MainTex4" make it
// terrain, a "_Scale" makes it triplanar (a texture tiled in world space, for boxes scaled
// to any size), else it is standard. Scene shaders compile with INSTANCED defined for
// instanced draws, reading the object matrix per instance.
//
// Standard: "_MainTex" x "_Color" x vertex colour, lit; "_Cutoff" discards below that alpha.
// Unlit: the same without light. Triplanar: "_MainTex" at "_Scale" tiles a metre.
// Terrain: "_MainTex1" blended towards "_MainTex2", "_MainTex3" and "_MainTex4" by the red,
// green and blue of the mask "_TerrainMaskGlobal" (vertex blue, the hard ground, counts as
// mask blue), tiled every "_TileSize" metres; vertex red darkens it as scorched earth; the
// direct light is scaled by "_ShadowMapGlobal". Both maps span the mesh's coordinates 0..1;
// the footprints of "_SnowPaint" repeat five times across them. Standard and triplanar
// faces that look up turn white by "_SnowCover" x "_SnowAmountGlobal".
struct GlBuiltinShaders {
  static constexpr std::string_view kStandard = "Standard";
  static constexpr std::string_view kUnlit = "Unlit";
  static constexpr std::string_view kTerrain = "Terrain";
  static constexpr std::string_view kTriplanar = "Triplanar";

  // nullptr for a name that is not a scene shader.
  static const GlShaderSource* Scene(std::string_view name);
  // A full-screen sky: the skybox material's "_MainTex" or the global "_GlobalSkyTex" as a
  // panorama turned by "_SkyRot" degrees and brightened by "_SkyExposure" stops, else a
  // gradient; "_SkyFogAmount" fades its horizon into the fog.
  static const GlShaderSource& Sky();
  // A full-screen copy of "_MainTex" times "_Color", with "_Brightness" and "_Contrast": what
  // a blit draws through a material whose shader is no screen shader below.
  static const GlShaderSource& Blit();
  // Screen shaders that a blit picks by its material's shader name. ScreenGrade: film grain
  // ("_GlobalGrainIntensity", "_GlobalRandomVector"), grey-out ("_GlobalCamGrayscale"),
  // exposure ("_GlobalCamExposure") and edge blur ("_GlobalCamEdgeBlur" along
  // "_GlobalCamBlurDir"). ScreenMotionBlur: a smear along "_GlobalCamBlurDir".
  // ScreenFisheye: a barrel lens of "_Strength". nullptr for any other name.
  static constexpr std::string_view kScreenGrade = "ScreenGrade";
  static constexpr std::string_view kScreenMotionBlur = "ScreenMotionBlur";
  static constexpr std::string_view kScreenFisheye = "ScreenFisheye";
  static const GlShaderSource* Screen(std::string_view name);
  // Screen-space quads: pictures, and text from a distance-field atlas.
  static const GlShaderSource& Ui();
};
