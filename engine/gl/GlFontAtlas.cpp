/*
 * Packs glyph fields into rows of a CPU-side picture and copies that to a GL texture on demand.
 * Find returns a cached glyph or rasterises it into the picture, which marks it dirty; Upload then
 * sends it, so call Upload after the last Find and before drawing. The constructor, destructor and
 * Upload need the GL context current, while Find touches memory only.
 */
#include "engine/gl/GlFontAtlas.h"

#include <algorithm>

GlFontAtlas::GlFontAtlas(std::unique_ptr<FontFace> face)
    : face_(std::move(face)), pixels_(static_cast<size_t>(kSize) * kSize, 0) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
}

GlFontAtlas::~GlFontAtlas() { glDeleteTextures(1, &texture_); }

// Forgets every glyph, so references and texture coordinates handed out earlier no longer hold.
void GlFontAtlas::Reset() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  penX_ = penY_ = rowHeight_ = 0;
  dirty_ = true;
}

GlFontAtlas::Glyph GlFontAtlas::Rasterise(uint32_t codepoint) {
  const FontFace::Field field = face_->DistanceField(codepoint, kBaseSize, kPadding);
  Glyph glyph;
  // Whitespace takes no room in the atlas, yet Find still caches its empty glyph.
  if (field.width == 0 || field.height == 0) return glyph;
  const int w = std::min(field.width, kSize);
  const int h = std::min(field.height, kSize);
  // Starts a new row above the tallest glyph of this one: at penX_ 1010 a glyph 20 wide would end
  // at 1030, past 1024. The spare texel between glyphs keeps linear filtering from mixing
  // neighbours.
  if (penX_ + w > kSize) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  // After the reset the pen is at 0, 0, where the glyph fits because w and h are capped at kSize.
  if (penY_ + h > kSize) {
    Reset();
  }
  // The texture's row 0 is its bottom, the field's its top.
  for (int row = 0; row < h; ++row)
    std::copy_n(field.pixels.begin() + static_cast<ptrdiff_t>(row) * field.width, w,
                pixels_.begin() + static_cast<ptrdiff_t>(penY_ + h - 1 - row) * kSize + penX_);
  const float size = static_cast<float>(kSize);
  glyph.u0 = static_cast<float>(penX_) / size;
  glyph.v0 = static_cast<float>(penY_) / size;
  glyph.u1 = static_cast<float>(penX_ + w) / size;
  glyph.v1 = static_cast<float>(penY_ + h) / size;
  glyph.width = static_cast<float>(w);
  glyph.height = static_cast<float>(h);
  glyph.offsetX = field.offsetX;
  glyph.offsetY = field.offsetY;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  dirty_ = true;
  return glyph;
}

const GlFontAtlas::Glyph& GlFontAtlas::Find(uint32_t codepoint) {
  static const Glyph kNone;
  if (!face_) return kNone;
  if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
  uint32_t drawn = codepoint;
  if (!face_->HasGlyph(drawn)) drawn = face_->HasGlyph(0xFFFD) ? 0xFFFD : '?';
  // Rasterise runs before the insertion, so a reset inside it cannot drop the new entry. The key
  // is the code point asked for, so a substitute is also found at once next time.
  return glyphs_.emplace(codepoint, Rasterise(drawn)).first->second;
}

void GlFontAtlas::Upload() {
  if (!dirty_) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sends the whole picture, however few glyphs were added.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
  dirty_ = false;
}
