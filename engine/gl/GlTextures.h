#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/image/Texture2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/TextureRef.h"

class RenderTexture;

// A render target's framebuffer: its colour texture and depth buffer.
struct GlTarget {
  GLuint framebuffer = 0;
  GLuint color = 0;
  GLuint depth = 0;
  int width = 0;
  int height = 0;
};

// The GL copies of the pictures and render targets the models hold. A picture is uploaded
// when first drawn and again whenever its revision moves; its wrap and filter modes are
// followed as they change. Copies of models that no longer exist go at the next Collect.
class GlTextures {
 public:
  GlTextures();
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // The texture to sample for a material property or global: the picture, the target's
  // colour, or `fallback` for none.
  GLuint Resolve(const TextureRef& texture, GLuint fallback);
  GLuint Resolve(const std::shared_ptr<Texture2D>& texture, GLuint fallback);
  GLuint white() const { return white_; }
  GLuint black() const { return black_; }

  // The framebuffer of a render target, made or remade to its current size.
  const GlTarget& TargetFor(const std::shared_ptr<RenderTexture>& target);
  // The target being drawn into (nullptr for the screen): a draw cannot also sample it, so
  // it resolves to the fallback until another target is bound.
  void SetDrawingInto(const RenderTexture* target) { drawingInto_ = target; }

  void Collect();

  // The anisotropy that pictures with a mip chain are sampled with on the driver named
  // `renderer` (GL_RENDERER). llvmpipe's anisotropic sampler reads every texel of a pixel's
  // footprint, whatever limit it is given: where the footprint stretches (far ground at a
  // grazing angle, quads across an edge) one pixel reads millions of texels and one frame
  // takes minutes on one of its threads, so there it samples plainly.
  static float MaxAnisotropy(std::string_view renderer, AnisotropicFiltering setting);

 private:
  struct Picture {
    std::weak_ptr<Texture2D> owner;
    GLuint id = 0;
    uint64_t revision = 0;
    int width = 0;
    int height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    bool mipChain = false;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
  };
  struct Target {
    std::weak_ptr<RenderTexture> owner;
    GlTarget gl;
    int depthBits = 0;
  };
  static void Upload(Picture& picture, const Texture2D& texture, bool resize);
  void ApplySampling(Picture& picture, const Texture2D& texture) const;
  static void Release(GlTarget& target);

  std::unordered_map<const Texture2D*, Picture> pictures_;
  std::unordered_map<const RenderTexture*, Target> targets_;
  GLuint white_ = 0;
  GLuint black_ = 0;
  // The context's GL_RENDERER, which decides the anisotropy.
  std::string renderer_;
  const RenderTexture* drawingInto_ = nullptr;
};
