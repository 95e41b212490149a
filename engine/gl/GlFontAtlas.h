#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gl/FontFace.h"

// The glyphs drawn so far as distance fields in one GL texture, rasterised the first time
// each is asked for. When the texture is full it starts again empty.
class GlFontAtlas {
 public:
  // Glyphs are rasterised at this size and scaled to the size they are drawn at.
  static constexpr float kBaseSize = 32.f;
  static constexpr int kPadding = 4;
  static constexpr int kSize = 1024;

  // Without a face no text is drawn.
  explicit GlFontAtlas(std::unique_ptr<FontFace> face);
  ~GlFontAtlas();
  GlFontAtlas(const GlFontAtlas&) = delete;
  GlFontAtlas& operator=(const GlFontAtlas&) = delete;

  const FontFace* face() const { return face_.get(); }

  // Its place in the texture and, in pixels at kBaseSize, its size and its corner's offset
  // from the pen.
  struct Glyph {
    float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
    float width = 0.f, height = 0.f;
    float offsetX = 0.f, offsetY = 0.f;
  };
  // A code point the font lacks draws as U+FFFD, or "?" without that.
  const Glyph& Find(uint32_t codepoint);
  GLuint texture() const { return texture_; }
  // Sends the glyphs added since the last upload to the texture.
  void Upload();

 private:
  void Reset();
  Glyph Rasterise(uint32_t codepoint);

  std::unique_ptr<FontFace> face_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int penX_ = 0;
  int penY_ = 0;
  int rowHeight_ = 0;
  bool dirty_ = true;
  GLuint texture_ = 0;
};
