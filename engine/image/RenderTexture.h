#pragma once
#include <optional>

#include "engine/image/Texture2D.h"

enum class RenderTextureFormat { ARGB32 };

// A target that a camera draws into. The model holds its size, depth buffer bits and a pixel
// store that a drawing backend fills after rendering; without one the store stays as it
// was made (transparent black), so reading it back works on every peer, and `drawn` tells
// whether anything has been drawn into it. The store is made on first use, so a target that
// nothing draws into or reads (a scope's picture on a server) holds no pixels.
class RenderTexture {
 public:
  // The target that Texture2D::ReadPixels reads; cleared when that target is destroyed.
  static inline thread_local RenderTexture* active = nullptr;

  RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  RenderTextureFormat format() const { return format_; }

  Texture2D& pixels() { return Store(); }
  const Texture2D& pixels() const { return Store(); }
  bool drawn() const { return drawn_; }
  // Called by a drawing backend once it has filled the pixel store.
  void MarkDrawn() { drawn_ = true; }

 private:
  Texture2D& Store() const;

  int width_ = 1;
  int height_ = 1;
  mutable std::optional<Texture2D> pixels_;
  int depth_ = 0;
  bool drawn_ = false;
  RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
};
