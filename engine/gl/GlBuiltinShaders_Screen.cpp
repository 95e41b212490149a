/*
 * Holds the GLSL of the sky, blit, screen-effect and UI shaders, each built on first use as a
 * function-local static, so the returned references and pointers stay valid between calls. All but
 * the UI shader share a vertex stage that needs no vertex buffer: vertex indices 0, 1 and 2 give
 * (-1,-1), (3,-1) and (-1,3), a triangle that covers the whole clip square. Their fragment stages
 * start from vClip, which runs from -1 to 1 across the screen.
 */
#include <array>
#include <utility>

#include "engine/gl/GlBuiltinShaders.h"

namespace {
// One triangle that covers the screen, made from the vertex index alone.
constexpr std::string_view kFullScreenVertex = R"(
out vec2 vClip;
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vClip = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Each pixel is unprojected at the far plane to get its view direction. Panorama maps that to
// longitude and latitude: with no turn, +z lands on u = 0.5, +x on 0.75, and straight up on v = 1.
// The clamp before asin guards against rounding just past 1. Exposure brightens the panoramas
// only, not the gradient. Fog is full at the horizon and drops quickly: at d.y = 0.5 its weight is
// 0.5 to the fourth power, about 0.06.
constexpr std::string_view kSkyFragment = R"(
in vec2 vClip;
out vec4 fragColor;
uniform mat4 uClipToDirection;
uniform int uSkySource;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform sampler2D _MainTex;
uniform sampler2D _GlobalSkyTex;
uniform float _SkyRot;
uniform float _SkyExposure;
uniform float _SkyFogAmount;

vec2 Panorama(vec3 d) {
  float turn = radians(_SkyRot);
  vec3 r = vec3(d.x * cos(turn) - d.z * sin(turn), d.y, d.x * sin(turn) + d.z * cos(turn));
  return vec2(atan(r.x, r.z) / 6.2831853 + 0.5, asin(clamp(r.y, -1.0, 1.0)) / 3.1415927 + 0.5);
}

void main() {
  vec4 p = uClipToDirection * vec4(vClip, 1.0, 1.0);
  vec3 d = normalize(p.xyz / p.w);
  vec3 c;
  if (uSkySource == 1) c = texture(_MainTex, Panorama(d)).rgb * exp2(_SkyExposure);
  else if (uSkySource == 2) c = texture(_GlobalSkyTex, Panorama(d)).rgb * exp2(_SkyExposure);
  else {
    c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, pow(-d.y, 0.4));
    c += uSunColor * pow(max(dot(d, uSunDirection), 0.0), 600.0);
  }
  if (uFogOn != 0) c = mix(c, uFogColor, clamp(_SkyFogAmount, 0.0, 1.0) * pow(1.0 - abs(d.y), 4.0));
  fragColor = vec4(c, 1.0);
}
)";

// Contrast pivots on mid grey and is applied before brightness, so the order matters: 0.75 at
// contrast 2 becomes 1.0, and brightness 0.5 then makes it 0.5. Alpha is changed by _Color alone.
constexpr std::string_view kBlitFragment = R"(
in vec2 vClip;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Brightness;
uniform float _Contrast;
void main() {
  vec4 c = texture(_MainTex, vClip * 0.5 + 0.5) * _Color;
  c.rgb = ((c.rgb - 0.5) * _Contrast + 0.5) * _Brightness;
  fragColor = c;
}
)";

// Positions are in pixels from the bottom-left corner with y up: on a screen 800 wide, x = 400
// maps to clip 0. In the fragment stage, aText.y lowers the field value at which a glyph begins.
// The atlas field falls by 32 / 255 per atlas pixel, so 0.1 pushes the outline out by about 0.8 of
// one.
constexpr std::string_view kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aText;
uniform vec2 uScreenSize;
out vec2 vUV;
out vec4 vColor;
out vec2 vText;
void main() {
  vUV = aUV;
  vColor = aColor;
  vText = aText;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vText.x is 1 for glyphs of the distance-field atlas, 0 for pictures; vText.y thickens
// glyphs for bold text.
constexpr std::string_view kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec2 vText;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() {
  vec4 t = texture(uTexture, vUV);
  if (vText.x > 0.5) {
    float distance = t.r;
    float width = max(fwidth(distance), 1e-4) * 0.75;
    float edge = 0.5 - vText.y;
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(edge - width, edge + width, distance));
  } else {
    fragColor = t * vColor;
  }
}
)";

// The film grain, grey-out, exposure and edge blur of a match view, from the globals the
// game sets each frame.
constexpr std::string_view kGradeFragment = R"(
in vec2 vClip;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec2 uTexel;
uniform float _GlobalGrainIntensity;
uniform vec4 _GlobalRandomVector;
uniform float _GlobalCamGrayscale;
uniform float _GlobalCamExposure;
uniform vec4 _GlobalCamBlurDir;
uniform float _GlobalCamEdgeBlur;

float Noise(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  vec2 uv = vClip * 0.5 + 0.5;
  vec3 c = texture(_MainTex, uv).rgb;
  float edge = _GlobalCamEdgeBlur * smoothstep(0.25, 0.75, length(vClip));
  if (edge > 0.001) {
    vec2 step = (normalize(vClip + vec2(1e-4)) * 6.0 + _GlobalCamBlurDir.xy * 4.0) * uTexel * edge;
    c = (c + texture(_MainTex, uv + step).rgb + texture(_MainTex, uv - step).rgb +
         texture(_MainTex, uv + 2.0 * step).rgb + texture(_MainTex, uv - 2.0 * step).rgb) / 5.0;
  }
  c *= 1.0 + 0.5 * _GlobalCamExposure;
  c = mix(c, vec3(dot(c, vec3(0.299, 0.587, 0.114))), clamp(_GlobalCamGrayscale, 0.0, 1.0));
  float grain = Noise(uv / uTexel + _GlobalRandomVector.xy * 97.0) - 0.5;
  c += grain * 0.07 * _GlobalGrainIntensity;
  fragColor = vec4(c, 1.0);
}
)";

// The picture smeared along the view's turn.
constexpr std::string_view kMotionBlurFragment = R"(
in vec2 vClip;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec2 uTexel;
uniform vec4 _GlobalCamBlurDir;
void main() {
  vec2 uv = vClip * 0.5 + 0.5;
  vec2 step = _GlobalCamBlurDir.xy * uTexel * 3.0;
  vec3 c = vec3(0.0);
  for (int i = -3; i <= 3; ++i) c += texture(_MainTex, uv + step * float(i)).rgb;
  fragColor = vec4(c / 7.0, 1.0);
}
)";

// A barrel lens: the middle swells, the corners bend in.
constexpr std::string_view kFisheyeFragment = R"(
in vec2 vClip;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform float _Strength;
void main() {
  vec2 p = vClip;
  p *= 1.0 - _Strength * (1.0 - dot(p, p) * 0.5);
  fragColor = vec4(texture(_MainTex, p * 0.5 + 0.5).rgb, 1.0);
}
)";

// Zero stops give exp2(0) = 1, which leaves the panorama's brightness alone.
GlPropertyDefaults SkyDefaults() {
  GlPropertyDefaults d;
  d.floats = {{"_SkyExposure", 0.f}};
  return d;
}

GlPropertyDefaults FisheyeDefaults() {
  GlPropertyDefaults d;
  d.floats = {{"_Strength", 0.12f}};
  return d;
}

// These values make a plain copy. A contrast of 0 would flatten the picture to grey, and a
// brightness of 0 would turn it black.
GlPropertyDefaults BlitDefaults() {
  GlPropertyDefaults d;
  d.vectors = {{"_Color", {1.f, 1.f, 1.f, 1.f}}};
  d.floats = {{"_Brightness", 1.f}, {"_Contrast", 1.f}};
  return d;
}
}  // namespace

const GlShaderSource& GlBuiltinShaders::Sky() {
  static const GlShaderSource source{kFullScreenVertex, kSkyFragment, SkyDefaults()};
  return source;
}

const GlShaderSource& GlBuiltinShaders::Blit() {
  static const GlShaderSource source{kFullScreenVertex, kBlitFragment, BlitDefaults()};
  return source;
}

// The grade works in a fixed order: edge blur, exposure, grey-out, then grain, so the grain is
// neither brightened nor greyed. Exposure 1 multiplies by 1.5. The motion blur averages seven
// samples three texels apart, so a blur direction of length 1 reaches nine texels to each side.
const GlShaderSource* GlBuiltinShaders::Screen(std::string_view name) {
  // The sources view string literals, so unlike the joined scene shaders they need no strings kept
  // alive beside them.
  static const std::array<std::pair<std::string_view, GlShaderSource>, 3> table{{
      {kScreenGrade, {kFullScreenVertex, kGradeFragment, {}}},
      {kScreenMotionBlur, {kFullScreenVertex, kMotionBlurFragment, {}}},
      {kScreenFisheye, {kFullScreenVertex, kFisheyeFragment, FisheyeDefaults()}},
  }};
  for (const auto& [shaderName, source] : table)
    if (shaderName == name) return &source;
  return nullptr;
}

// No defaults are given, as this shader reads only uScreenSize and uTexture and no named material
// property.
const GlShaderSource& GlBuiltinShaders::Ui() {
  static const GlShaderSource source{kUiVertex, kUiFragment, {}};
  return source;
}
