#pragma once
#include <memory>

#include "engine/core/Rect.h"
#include "engine/ui/Graphic.h"

class Texture2D;

// A whole texture (a flag, the minimap's picture) drawn over the rectangle, with the part
// of it shown given in texture coordinates.
class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture2D> texture;
  Rect uvRect{0.f, 0.f, 1.f, 1.f};
};
