/*
 * Turns a frame into GL draws, one camera at a time. Render gathers the lights nearest each camera
 * and passes them to RenderView, which draws the scene into the camera's target or, with image
 * effects, through two textures that take turns as source and destination. BindTarget picks the
 * framebuffer and notes when the screen is drawn on; ReadBack copies a finished render texture to
 * its pixel store. FinishSceneFrame closes the frame: it acts on that note, publishes the counts
 * and frees what is dead.
 */
#include "engine/gl/GlRenderBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlBuiltinShaders.h"
#include "engine/image/RenderTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"

namespace {
// FrameLights holds four floats a light in arrays of 16, so raising this means enlarging them as
// well.
constexpr size_t kMaxPointLights = 4;
}  // namespace

// The core profile needs a vertex array bound to draw, even for Blit, which has no vertex data.
GlRenderBackend::GlRenderBackend() { glGenVertexArrays(1, &emptyVertexArray_); }

GlRenderBackend::~GlRenderBackend() { glDeleteVertexArrays(1, &emptyVertexArray_); }

GlRenderBackend::FrameLights GlRenderBackend::GatherLights(const RenderFrame& frame, const CameraView& view) const {
  FrameLights lights;
  const Light* sun = nullptr;
  std::vector<const Light*> local;
  for (const Light* light : frame.lights) {
    if (!light->isActiveAndEnabled()) continue;
    if (light->type == LightType::Directional) {
      // Strictly greater, so the first of equally bright ones stays. With none, the light colour
      // remains black.
      if (!sun || light->intensity > sun->intensity) sun = light;
    } else {
      local.push_back(light);
    }
  }
  if (sun) {
    lights.direction = sun->transform().forward();
    lights.color = sun->color * sun->intensity;
  }
  const Vector3 eye = view.camera->transform().position();
  std::sort(local.begin(), local.end(), [&](const Light* a, const Light* b) {
    return Vector3::Distance(a->transform().position(), eye) < Vector3::Distance(b->transform().position(), eye);
  });
  // Six lights with a pixelLightCount of 2 give 2. The max with 0 comes before the cast, as a
  // negative setting would turn into a huge size_t.
  const size_t count =
      std::min({local.size(), kMaxPointLights, static_cast<size_t>(std::max(0, QualitySettings::pixelLightCount))});
  for (size_t i = 0; i < count; ++i) {
    const Light& light = *local[i];
    const Vector3 p = light.transform().position();
    const Vector3 f = light.transform().forward();
    const Color c = light.color * light.intensity;
    // Half the spot angle as a cosine, 60 degrees giving 0.866. Other lights get -2, below any
    // cosine.
    const float cone = light.type == LightType::Spot ? std::cos(light.spotAngle * 0.5f * Mathf::Deg2Rad) : -2.f;
    const float position[4] = {p.x, p.y, p.z, std::max(light.range, 1e-3f)};
    const float color[4] = {c.r, c.g, c.b, 1.f};
    const float direction[4] = {f.x, f.y, f.z, cone};
    std::copy_n(position, 4, lights.pointPosition + i * 4);
    std::copy_n(color, 4, lights.pointColor + i * 4);
    std::copy_n(direction, 4, lights.pointCone + i * 4);
  }
  lights.pointCount = static_cast<int>(count);
  return lights;
}

void GlRenderBackend::BindTarget(const std::shared_ptr<RenderTexture>& target, int& width, int& height) {
  if (target) {
    const GlTarget& gl = textures_.TargetFor(target);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    textures_.SetDrawingInto(target.get());
    width = gl.width;
    height = gl.height;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    textures_.SetDrawingInto(nullptr);
    width = Screen::width;
    height = Screen::height;
    screenDrawn_ = true;
  }
  glViewport(0, 0, width, height);
}

void GlRenderBackend::ReadBack(const std::shared_ptr<RenderTexture>& target) {
  if (!target) return;
  // Leaves out the effect textures: glReadPixels waits for the GPU, a cost for each pass of a
  // chain.
  if (std::find(readBackSkipped_.begin(), readBackSkipped_.end(), target.get()) != readBackSkipped_.end()) return;
  // Both run from the bottom row up, so the rows land where the pixel store expects them.
  glBindFramebuffer(GL_FRAMEBUFFER, textures_.TargetFor(target).framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Writes width * height * 4 bytes, so the pixel store must be that large.
  glReadPixels(0, 0, target->width(), target->height(), GL_RGBA, GL_UNSIGNED_BYTE,
               target->pixels().GetRawTextureData().data());
  target->MarkDrawn();
}

const std::shared_ptr<RenderTexture>& GlRenderBackend::EffectTexture(int index, int width, int height) {
  std::shared_ptr<RenderTexture>& texture = effectTextures_[index];
  if (!texture || texture->width() != width || texture->height() != height) {
    // Drops the old address from the skip list, as a later texture could be given the same one and
    // would then not be read back.
    if (texture) std::erase(readBackSkipped_, texture.get());
    texture = std::make_shared<RenderTexture>(width, height, 24);
    readBackSkipped_.push_back(texture.get());
  }
  return texture;
}

void GlRenderBackend::RenderView(const CameraView& view, const FrameLights& lights) {
  const std::shared_ptr<RenderTexture>& target = view.camera->targetTexture;
  int width = 0, height = 0;
  if (view.imageEffects.empty()) {
    BindTarget(target, width, height);
    DrawScene(view, lights);
    ReadBack(target);
    return;
  }
  // A copy, not a reference: the assignment that ends the loop would otherwise overwrite the slot
  // in effectTextures_.
  std::shared_ptr<RenderTexture> source = EffectTexture(0, view.pixelWidth, view.pixelHeight);
  BindTarget(source, width, height);
  DrawScene(view, lights);
  for (size_t i = 0; i < view.imageEffects.size(); ++i) {
    const bool last = i + 1 == view.imageEffects.size();
    // With three effects the scene goes to texture 0, then 0 to 1, 1 to 0, and 0 to the target.
    std::shared_ptr<RenderTexture> destination =
        last ? target : EffectTexture(source == effectTextures_[0] ? 1 : 0, view.pixelWidth, view.pixelHeight);
    view.imageEffects[i]->OnRenderImage(source, destination);
    source = destination;
  }
  if (!target) screenDrawn_ = true;
}

void GlRenderBackend::Render(const RenderFrame& frame) {
  frameOutlines_ = &frame.outlines;
  for (const CameraView& view : frame.views) {
    if (view.pixelWidth <= 0 || view.pixelHeight <= 0) continue;
    ++current_.cameras;
    RenderView(view, GatherLights(frame, view));
  }
  // Pointed into the caller's frame, so it must not outlive this call.
  frameOutlines_ = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  textures_.SetDrawingInto(nullptr);
}

void GlRenderBackend::Blit(const std::shared_ptr<RenderTexture>& source,
                           const std::shared_ptr<RenderTexture>& destination, const std::shared_ptr<Material>& material,
                           int) {
  // GL leaves sampling a texture while drawing into it undefined, so a blit onto itself does
  // nothing.
  if (!source || source == destination) return;
  const GlShaderSource* effect = material ? GlBuiltinShaders::Screen(material->shaderName()) : nullptr;
  const GlProgram* program =
      effect ? ScreenProgram(material->shaderName(), *effect) : ScreenProgram("Blit", GlBuiltinShaders::Blit());
  if (!program) return;
  int width = 0, height = 0;
  BindTarget(destination, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  program->Use();
  PropertyMap<TextureRef> overrides;
  overrides.emplace("_MainTex", TextureRef(source));
  program->BindProperties(material.get(), textures_, &overrides);
  glUniform2f(program->Location("uTexel"), 1.f / static_cast<float>(std::max(source->width(), 1)),
              1.f / static_cast<float>(std::max(source->height(), 1)));
  glBindVertexArray(emptyVertexArray_);
  // No attributes are enabled, so the vertex shader has to place the three corners from
  // gl_VertexID.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  ReadBack(destination);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  textures_.SetDrawingInto(nullptr);
}

const GlProgram* GlRenderBackend::ScreenProgram(const std::string& name, const GlShaderSource& source) {
  auto it = screenPrograms_.find(name);
  // A failed build is stored as nullptr as well, so it is logged once, not at each blit.
  if (it == screenPrograms_.end())
    it = screenPrograms_.emplace(name, GlProgram::Build(name, source.vertex, source.fragment, "", source.defaults))
             .first;
  return it->second.get();
}

void GlRenderBackend::FinishSceneFrame() {
  if (!screenDrawn_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width, Screen::height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    // glClear obeys the depth mask, so with writes off the depth would stay as it was.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  screenDrawn_ = false;
  lastFrame_ = current_;
  current_ = Statistics{};
  textures_.Collect();
  meshes_.Collect();
}
