/*
 * Answers from the 2D texture first, then the render texture; with neither, the size is 0 by 0. A
 * render texture alone gives an empty name.
 */
#include "engine/render/TextureRef.h"

#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"

std::string TextureRef::name() const { return texture2D ? texture2D->name : std::string(); }

int TextureRef::width() const {
  if (texture2D) return texture2D->width();
  return renderTexture ? renderTexture->width() : 0;
}

int TextureRef::height() const {
  if (texture2D) return texture2D->height();
  return renderTexture ? renderTexture->height() : 0;
}
