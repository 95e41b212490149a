/*
 * Paints the sky behind a scene with a single draw of three vertices. DrawSky sends the shader a
 * matrix from clip space to view directions, the choice of picture or gradient, and the sun and
 * fog colours. DrawScene calls it after clearing depth and before the scene's items, so they are
 * drawn over it.
 */
#include "engine/core/Transform.h"
#include "engine/gl/GlBuiltinShaders.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace {
// The gradient of a clear day, used when the scene gives no sky picture.
constexpr Color kZenith{0.28f, 0.47f, 0.78f, 1.f};
constexpr Color kHorizon{0.70f, 0.80f, 0.90f, 1.f};
constexpr Color kGround{0.36f, 0.35f, 0.33f, 1.f};

void SetColor(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
}  // namespace

void GlRenderBackend::DrawSky(const CameraView& view, const FrameLights& lights) {
  const GlProgram* program = ScreenProgram("Sky", GlBuiltinShaders::Sky());
  if (!program) return;
  program->Use();
  const Material* skybox = RenderSettings::skybox.get();
  program->BindProperties(skybox, textures_);

  // Directions only: the view without its translation.
  Matrix4x4 rotation = view.worldToCameraMatrix;
  // m[12] to m[14] hold the translation; without it the sky does not shift as the camera moves.
  rotation.m[12] = rotation.m[13] = rotation.m[14] = 0.f;
  const Matrix4x4 clipToDirection = (view.projectionMatrix * rotation).inverse();
  glUniformMatrix4fv(program->Location("uClipToDirection"), 1, GL_FALSE, clipToDirection.m);

  // The skybox material's own picture wins over the global one, and 0 leaves the gradient.
  int source = 0;
  if (skybox && skybox->GetTexture("_MainTex"))
    source = 1;
  else if (Shader::GetGlobalTexture("_GlobalSkyTex"))
    source = 2;
  glUniform1i(program->Location("uSkySource"), source);
  // With fog on, the horizon takes the fog colour, so the sky meets the fogged distance in the
  // same tone.
  const Color horizon = RenderSettings::fog ? RenderSettings::fogColor : kHorizon;
  SetColor(program->Location("uZenith"), kZenith);
  SetColor(program->Location("uHorizon"), horizon);
  SetColor(program->Location("uGround"), kGround);
  // The light's direction is the way it travels, so its opposite points to the sun.
  const Vector3 toSun = lights.direction * -1.f;
  glUniform3f(program->Location("uSunDirection"), toSun.x, toSun.y, toSun.z);
  SetColor(program->Location("uSunColor"), lights.color);
  glUniform1i(program->Location("uFogOn"), RenderSettings::fog ? 1 : 0);
  SetColor(program->Location("uFogColor"), RenderSettings::fogColor);

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}
