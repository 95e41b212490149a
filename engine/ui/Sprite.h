#pragma once
#include <memory>
#include <string>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"

class Texture2D;

// A region of a texture to draw a UI image with.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  // In texture pixels, from the bottom left.
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  // Left, bottom, right and top edges in pixels that a sliced image keeps unstretched.
  Vector4 border;
  float pixelsPerUnit = 100.f;

  // Named after the texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f);
};
