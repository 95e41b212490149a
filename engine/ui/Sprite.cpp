/*
 * Builds a shared sprite from a texture region, leaving the border at its default.
 */
#include "engine/ui/Sprite.h"

#include "engine/image/Texture2D.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto sprite = std::make_shared<Sprite>();
  // Read before the move below empties the pointer; no texture gives an empty name.
  sprite->name = texture ? texture->name : std::string();
  sprite->texture = std::move(texture);
  sprite->rect = rect;
  sprite->pivot = pivot;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}
