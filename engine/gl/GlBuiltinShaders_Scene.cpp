/*
 * Holds the GLSL of the scene shaders and finds them by name. All four share one vertex stage, and
 * each fragment stage is the common lighting text followed by its own main. The first call of
 * Scene joins the strings and builds a static table of views into them; later calls only search
 * it. In the lit shaders the surface colour comes first, then snow (except on terrain), then
 * light, and Finish applies the fog last.
 */
#include <array>
#include <utility>

#include "engine/gl/GlBuiltinShaders.h"

namespace {
// aInstance is a mat4 and so takes attribute locations 4 to 7. The normal goes out unnormalised,
// as SurfaceNormal normalises it per fragment. A zero normal stays zero under either matrix, which
// is how SurfaceNormal notices a mesh without normals.
constexpr std::string_view kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aInstance;
#ifndef INSTANCED
uniform mat4 uObjectToWorld;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uWorldToView;
uniform mat4 uViewToClip;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
#ifdef INSTANCED
  mat4 model = aInstance;
  vNormal = mat3(model) * aNormal;
#else
  mat4 model = uObjectToWorld;
  vNormal = uNormalMatrix * aNormal;
#endif
  vec4 world = model * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vUV = aUV;
  vColor = aColor;
  gl_Position = uViewToClip * (uWorldToView * world);
}
)";

// Shared by every scene fragment shader: the surface normal, the light and the fog.
constexpr std::string_view kSceneLighting = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform int uAmbientMode;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform int uPointLightCount;
uniform vec4 uPointLightPosition[4];
uniform vec4 uPointLightColor[4];
uniform vec4 uPointLightCone[4];
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParameters;
uniform float uKeepAlpha;
uniform float uVertexColors;

vec3 SurfaceNormal() {
  vec3 n = vNormal;
  // Meshes without normals are lit by their faces; the camera sees the front.
  if (dot(n, n) < 1e-8) n = -cross(dFdx(vWorldPos), dFdy(vWorldPos));
  return normalize(n);
}

vec3 Ambient(vec3 n) {
  if (uAmbientMode == 0) return uAmbientSky;
  return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}

vec3 Lighting(vec3 n, float directShade) {
  vec3 light = Ambient(n) + uLightColor * max(dot(n, -uLightDirection), 0.0) * directShade;
  for (int i = 0; i < uPointLightCount; ++i) {
    vec3 toLight = uPointLightPosition[i].xyz - vWorldPos;
    float d = length(toLight);
    float range = uPointLightPosition[i].w;
    if (d >= range) continue;
    vec3 l = toLight / max(d, 1e-4);
    float fade = 1.0 / (1.0 + 25.0 * (d / range) * (d / range)) * (1.0 - d / range);
    float cone = uPointLightCone[i].w > -1.5 ? smoothstep(uPointLightCone[i].w, mix(uPointLightCone[i].w, 1.0, 0.2),
                                                          dot(-l, uPointLightCone[i].xyz)) : 1.0;
    light += uPointLightColor[i].rgb * max(dot(n, l), 0.0) * fade * cone;
  }
  return light;
}

// Snow settles on what faces up, as much as the material lets it and the weather has it.
uniform float _SnowCover;
uniform float _SnowAmountGlobal;
vec3 Snowed(vec3 albedo, vec3 n) {
  float settle = clamp(_SnowCover * _SnowAmountGlobal, 0.0, 1.0) * smoothstep(0.45, 0.8, n.y);
  return mix(albedo, vec3(0.9, 0.92, 0.95), settle);
}

vec4 Finish(vec4 color) {
  vec3 c = color.rgb;
  if (uFogMode != 0) {
    float d = length(vWorldPos - uCameraPosition);
    float f;
    if (uFogMode == 1) f = clamp((uFogParameters.z - d) / max(uFogParameters.z - uFogParameters.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParameters.x * d);
    else f = exp(-(uFogParameters.x * d) * (uFogParameters.x * d));
    c = mix(uFogColor, c, f);
  }
  return vec4(c, uKeepAlpha > 0.5 ? color.a : 1.0);
}
)";

constexpr std::string_view kStandard = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Cutoff;
void main() {
  vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
  if (albedo.a < _Cutoff) discard;
#ifdef UNLIT
  fragColor = Finish(albedo);
#else
  vec3 n = SurfaceNormal();
  fragColor = Finish(vec4(Snowed(albedo.rgb, n) * Lighting(n, 1.0), albedo.a));
#endif
}
)";

// Blends three projections along the world axes, weighted by how far the surface faces each. The
// weights are divided by their sum so that brightness does not change with the angle: a normal of
// (0.6, 0.8, 0) gives about 0.43, 0.57 and 0. The mesh's own coordinates are not used.
constexpr std::string_view kTriplanar = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Scale;
void main() {
  vec3 n = SurfaceNormal();
  vec3 w = abs(n);
  w /= max(w.x + w.y + w.z, 1e-4);
  vec3 p = vWorldPos * _Scale;
  vec4 t = texture(_MainTex, p.zy) * w.x + texture(_MainTex, p.xz) * w.y + texture(_MainTex, p.xy) * w.z;
  vec4 albedo = t * _Color * vColor;
  fragColor = Finish(vec4(Snowed(albedo.rgb, n) * Lighting(n, 1.0), albedo.a));
}
)";

constexpr std::string_view kTerrain = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex1;
uniform sampler2D _MainTex2;
uniform sampler2D _MainTex3;
uniform sampler2D _MainTex4;
uniform sampler2D _TerrainMaskGlobal;
uniform sampler2D _ShadowMapGlobal;
uniform sampler2D _SnowPaint;
uniform float _TileSize;
void main() {
  vec2 tiled = vWorldPos.xz / max(_TileSize, 0.01);
  vec4 mask = texture(_TerrainMaskGlobal, vUV);
  vec4 marks = vColor * uVertexColors;
  vec3 c = texture(_MainTex1, tiled).rgb;
  c = mix(c, texture(_MainTex2, tiled).rgb, mask.r);
  c = mix(c, texture(_MainTex3, tiled).rgb, mask.g);
  c = mix(c, texture(_MainTex4, tiled).rgb, max(mask.b, marks.b));
  c *= mix(1.0, 0.4, marks.r);
  // Footprints: the paint texture repeats five times across the terrain.
  c = mix(c, c * vec3(0.62, 0.66, 0.74), texture(_SnowPaint, vUV * 5.0).r);
  float shade = texture(_ShadowMapGlobal, vUV).r;
  fragColor = Finish(vec4(c * _Color.rgb * Lighting(SurfaceNormal(), shade), 1.0));
}
)";

// One set serves all four shaders, though none of them reads every name in it. White _Color leaves
// the texture as it is.
GlPropertyDefaults SceneDefaults() {
  GlPropertyDefaults d;
  d.vectors = {{"_Color", {1.f, 1.f, 1.f, 1.f}}};
  d.floats = {{"_Scale", 1.f}, {"_TileSize", 8.f}};
  // Black means a red of 0, so without a paint texture the footprint mix leaves the ground
  // unchanged.
  d.blackTextures = {"_SnowPaint"};
  return d;
}

// The lighting text has to come first, as the bodies use the inputs and functions it declares. Its
// point lights fade to nothing at their range: half way out the factor is 1 / 7.25 x 0.5, about
// 0.07.
std::string JoinFragment(std::string_view body) { return std::string(kSceneLighting) + std::string(body); }

// Owns the joined strings that the table's string_views point into. The strings must stay declared
// before the table, since members are initialised in that order. Do not copy this struct: the
// copy's table would still view the strings of the original.
struct SceneShaders {
  std::string standard = JoinFragment(kStandard);
  // The define must stand before the body, whose #ifdef UNLIT is resolved from top to bottom.
  std::string unlit = "#define UNLIT\n" + JoinFragment(kStandard);
  std::string triplanar = JoinFragment(kTriplanar);
  std::string terrain = JoinFragment(kTerrain);
  std::array<std::pair<std::string_view, GlShaderSource>, 4> table{{
      {GlBuiltinShaders::kStandard, {kSceneVertex, standard, SceneDefaults()}},
      {GlBuiltinShaders::kUnlit, {kSceneVertex, unlit, SceneDefaults()}},
      {GlBuiltinShaders::kTriplanar, {kSceneVertex, triplanar, SceneDefaults()}},
      {GlBuiltinShaders::kTerrain, {kSceneVertex, terrain, SceneDefaults()}},
  }};
};
}  // namespace

const GlShaderSource* GlBuiltinShaders::Scene(std::string_view name) {
  // Static, so the pointers returned below stay valid between calls and the strings are joined
  // only once.
  static const SceneShaders shaders;
  for (const auto& [shaderName, source] : shaders.table)
    if (shaderName == name) return &source;
  return nullptr;
}
