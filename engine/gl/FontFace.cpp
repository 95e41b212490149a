/*
 * Reads a whole font file into memory, lets stb_truetype parse it there, and serves its metrics
 * and distance-field glyphs. Load fills every member before it hands the face out, so the const
 * queries need no further setup. Each metric goes through unitsToSize_, which turns the font's own
 * units into fractions of the font size.
 */
#include "engine/gl/FontFace.h"

// Private to this file, so another module may embed the rasteriser too.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <array>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace {
constexpr std::array<const char*, 4> kDebianFonts = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
    "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
};
constexpr unsigned char kEdge = 128;
}  // namespace

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// full type to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("[Font] cannot read " + file.string());
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  // stbtt_fontinfo keeps a pointer into these bytes, so file_ must not change once stbtt_InitFont
  // has run.
  face->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  face->info_ = std::make_unique<stbtt_fontinfo>();
  const int offset = stbtt_GetFontOffsetForIndex(face->file_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(face->info_.get(), face->file_.data(), offset)) {
    Log::Warning("[Font] not a TrueType font: " + file.string());
    return nullptr;
  }
  // Mapping the em to one pixel gives 1 / units per em: in a font of 2048 units, an advance of
  // 1024 becomes 0.5.
  face->unitsToSize_ = stbtt_ScaleForMappingEmToPixels(face->info_.get(), 1.f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(face->info_.get(), &ascent, &descent, &gap);
  face->ascent_ = static_cast<float>(ascent) * face->unitsToSize_;
  face->descent_ = static_cast<float>(descent) * face->unitsToSize_;
  face->lineGap_ = static_cast<float>(gap) * face->unitsToSize_;
  return face;
}

std::unique_ptr<FontFace> FontFace::LoadDefault(const std::filesystem::path& preferred) {
  if (!preferred.empty())
    if (auto face = Load(preferred)) return face;
  for (const char* path : kDebianFonts) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) continue;
    if (auto face = Load(path)) return face;
  }
  Log::Error("[Font] no font found; text will not be drawn");
  return nullptr;
}

float FontFace::Advance(uint32_t codepoint) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * unitsToSize_;
}

float FontFace::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
         unitsToSize_;
}

bool FontFace::HasGlyph(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codepoint)) != 0;
}

FontFace::Field FontFace::DistanceField(uint32_t codepoint, float pixelSize, int padding) const {
  Field field;
  int width = 0, height = 0, x = 0, y = 0;
  const float scale = unitsToSize_ * pixelSize;
  // The field falls by this much for each pixel outside the edge and reaches 0 at the rim of the
  // padding: padding 4 gives 32 a pixel, and 128 - 4 x 32 = 0. It divides by padding, which must
  // not be 0.
  const float perPixel = static_cast<float>(kEdge) / static_cast<float>(padding);
  unsigned char* pixels = stbtt_GetCodepointSDF(info_.get(), scale, static_cast<int>(codepoint), padding, kEdge,
                                                perPixel, &width, &height, &x, &y);
  if (!pixels) return field;
  field.width = width;
  field.height = height;
  // stb gives the top-left corner with y down.
  field.offsetX = static_cast<float>(x);
  // The bottom edge is y + height in stb's terms, then flipped: y = -20 and height 24 give -4,
  // four pixels below the baseline.
  field.offsetY = -static_cast<float>(y + height);
  field.pixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
  stbtt_FreeSDF(pixels, nullptr);
  return field;
}
