/*
 * Keeps GL textures and framebuffers in step with the engine's pictures and render targets.
 * Resolve and TargetFor look an object up by address, check through a weak_ptr that the entry
 * still belongs to it, and create or refresh the GL copy only when something differs. The ids stay
 * owned by this class, and Collect frees those whose owner is gone. Construction, destruction and
 * these calls can all issue GL commands, so they need the context to be current.
 */
#include "engine/gl/GlTextures.h"

#include "engine/image/RenderTexture.h"
#include "engine/render/QualitySettings.h"

namespace {
GLuint SolidTexture(uint8_t value) {
  const uint8_t pixel[4] = {value, value, value, 255};
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return id;
}

template <class Map>
void DropExpired(Map& map, auto release) {
  // erase returns the next entry, so the iterator is advanced only when nothing is removed.
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.owner.expired()) {
      release(it->second);
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

std::string RendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // glGetString can return null, and a std::string must not be built from a null pointer.
  return name ? reinterpret_cast<const char*>(name) : "";
}
}  // namespace

GlTextures::GlTextures() : white_(SolidTexture(255)), black_(SolidTexture(0)), renderer_(RendererName()) {}

float GlTextures::MaxAnisotropy(std::string_view renderer, AnisotropicFiltering setting) {
  if (setting == AnisotropicFiltering::Disable || renderer.find("llvmpipe") != std::string_view::npos) return 1.f;
  return 4.f;
}

GlTextures::~GlTextures() {
  for (auto& [key, picture] : pictures_) glDeleteTextures(1, &picture.id);
  for (auto& [key, target] : targets_) Release(target.gl);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &black_);
}

// Sends the pixels and records what was sent, so that Resolve can tell when they are stale. The
// texture is left bound, which the ApplySampling calls that follow rely on. Without `resize` the
// existing storage is overwritten, so size and format must be unchanged.
void GlTextures::Upload(Picture& picture, const Texture2D& texture, bool resize) {
  const bool rgb = texture.format() == TextureFormat::RGB24;
  const GLenum format = rgb ? GL_RGB : GL_RGBA;
  glBindTexture(GL_TEXTURE_2D, picture.id);
  // RGB24 rows have no padding: 5 pixels take 15 bytes, where GL's default alignment of 4 would
  // step 16.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto pixels = texture.GetRawTextureData();
  // Row 0 of a Texture2D is its bottom row, which is where GL puts t = 0.
  if (resize)
    glTexImage2D(GL_TEXTURE_2D, 0, rgb ? GL_RGB8 : GL_RGBA8, texture.width(), texture.height(), 0, format,
                 GL_UNSIGNED_BYTE, pixels.data());
  else
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), format, GL_UNSIGNED_BYTE, pixels.data());
  if (texture.mipChain()) glGenerateMipmap(GL_TEXTURE_2D);
  picture.revision = texture.revision();
  picture.width = texture.width();
  picture.height = texture.height();
  picture.format = texture.format();
  picture.mipChain = texture.mipChain();
}

// Sets the modes on whichever texture is bound, so the caller binds picture.id first.
void GlTextures::ApplySampling(Picture& picture, const Texture2D& texture) const {
  picture.wrap = texture.wrapMode;
  picture.filter = texture.filterMode;
  const GLint wrap = texture.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const bool point = texture.filterMode == FilterMode::Point;
  // A filter that reads mip levels is chosen only with a mip chain, since without the levels GL
  // would treat the texture as incomplete.
  GLint minFilter = point ? GL_NEAREST : GL_LINEAR;
  if (texture.mipChain())
    minFilter =
        point ? GL_NEAREST_MIPMAP_NEAREST
              : (texture.filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  if (texture.mipChain() && GLEW_EXT_texture_filter_anisotropic)
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                    MaxAnisotropy(renderer_, QualitySettings::anisotropicFiltering));
}

GLuint GlTextures::Resolve(const std::shared_ptr<Texture2D>& texture, GLuint fallback) {
  if (!texture) return fallback;
  // A new address gets an empty entry, whose id of 0 leads to the first upload below.
  Picture& picture = pictures_[texture.get()];
  // Another picture at the address of one that is gone starts afresh.
  if (picture.id != 0 && picture.owner.lock() != texture) {
    glDeleteTextures(1, &picture.id);
    picture = Picture{};
  }
  if (picture.id == 0) {
    picture.owner = texture;
    glGenTextures(1, &picture.id);
    Upload(picture, *texture, true);
    ApplySampling(picture, *texture);
    return picture.id;
  }
  const bool resize = picture.width != texture->width() || picture.height != texture->height() ||
                      picture.format != texture->format() || picture.mipChain != texture->mipChain();
  if (resize || picture.revision != texture->revision()) {
    Upload(picture, *texture, resize);
    // The minifying filter depends on the mip chain, so a change there needs the sampling set
    // again.
    if (resize) ApplySampling(picture, *texture);
  }
  if (picture.wrap != texture->wrapMode || picture.filter != texture->filterMode) {
    // No upload may have happened on this path, so the texture has to be bound here.
    glBindTexture(GL_TEXTURE_2D, picture.id);
    ApplySampling(picture, *texture);
  }
  return picture.id;
}

GLuint GlTextures::Resolve(const TextureRef& texture, GLuint fallback) {
  if (texture.texture2D) return Resolve(texture.texture2D, fallback);
  if (texture.renderTexture)
    return texture.renderTexture.get() == drawingInto_ ? fallback : TargetFor(texture.renderTexture).color;
  return fallback;
}

void GlTextures::Release(GlTarget& target) {
  glDeleteFramebuffers(1, &target.framebuffer);
  glDeleteTextures(1, &target.color);
  glDeleteRenderbuffers(1, &target.depth);
  target = GlTarget{};
}

// The returned reference stays valid when other targets are added, since unordered_map does not
// move its elements, but not after Collect erases the entry.
const GlTarget& GlTextures::TargetFor(const std::shared_ptr<RenderTexture>& texture) {
  Target& target = targets_[texture.get()];
  if (target.gl.framebuffer != 0 && target.owner.lock() == texture && target.gl.width == texture->width() &&
      target.gl.height == texture->height() && target.depthBits == texture->depth())
    return target.gl;
  // For a new entry the ids are 0, which the GL delete calls ignore.
  Release(target.gl);
  target.owner = texture;
  // The requested depth is stored, not the format made from it: a request for 16 bits gets a
  // buffer of 24-bit depth and 8-bit stencil, and still matches 16 next time.
  target.depthBits = texture->depth();
  GlTarget& gl = target.gl;
  gl.width = texture->width();
  gl.height = texture->height();
  glGenTextures(1, &gl.color);
  glBindTexture(GL_TEXTURE_2D, gl.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gl.width, gl.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and GL's default minifying filter would need mip levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenFramebuffers(1, &gl.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.color, 0);
  if (texture->depth() > 0) {
    glGenRenderbuffers(1, &gl.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gl.width, gl.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return gl;
}

void GlTextures::Collect() {
  DropExpired(pictures_, [](Picture& p) { glDeleteTextures(1, &p.id); });
  DropExpired(targets_, [](Target& t) { Release(t.gl); });
}
