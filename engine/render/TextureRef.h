#pragma once
#include <memory>
#include <string>

class Texture2D;
class RenderTexture;

// A texture as a material property or a shader global holds it: a picture on the CPU or a
// render target that a camera draws into. Compared by identity; empty means none.
struct TextureRef {
  std::shared_ptr<Texture2D> texture2D;
  std::shared_ptr<RenderTexture> renderTexture;

  TextureRef() = default;
  TextureRef(std::nullptr_t) {}
  TextureRef(std::shared_ptr<Texture2D> texture) : texture2D(std::move(texture)) {}
  TextureRef(std::shared_ptr<RenderTexture> target) : renderTexture(std::move(target)) {}

  explicit operator bool() const { return texture2D || renderTexture; }
  bool operator==(const TextureRef& other) const {
    return texture2D == other.texture2D && renderTexture == other.renderTexture;
  }
  // A picture's name; render targets have none.
  std::string name() const;
  int width() const;
  int height() const;
};
