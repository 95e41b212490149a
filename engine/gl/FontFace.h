#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

struct stbtt_fontinfo;

// A TrueType font read from a file (stb_truetype): its metrics, and glyph pictures as
// signed distance fields that stay sharp at any size. Metrics are in font-size units: at
// size s a glyph advances Advance(c) x s pixels.
class FontFace {
 public:
  // nullptr (and logged) when the file is missing or not a font.
  static std::unique_ptr<FontFace> Load(const std::filesystem::path& file);
  // `preferred` when it loads, else the first Debian font found on the machine.
  static std::unique_ptr<FontFace> LoadDefault(const std::filesystem::path& preferred = {});
  ~FontFace();

  float ascent() const { return ascent_; }
  // Below the baseline, so negative.
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }
  float Advance(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  bool HasGlyph(uint32_t codepoint) const;

  // A glyph's distance field at `pixelSize`, with `padding` pixels of field round it;
  // edges sit at 128. Offsets place its bottom-left corner from the pen on the baseline,
  // y up. Whitespace gives an empty picture.
  struct Field {
    int width = 0;
    int height = 0;
    float offsetX = 0.f;
    float offsetY = 0.f;
    // Rows from the top.
    std::vector<uint8_t> pixels;
  };
  Field DistanceField(uint32_t codepoint, float pixelSize, int padding) const;

 private:
  FontFace() = default;

  std::vector<uint8_t> file_;
  std::unique_ptr<stbtt_fontinfo> info_;
  float unitsToSize_ = 0.f;
  float ascent_ = 0.f;
  float descent_ = 0.f;
  float lineGap_ = 0.f;
};
