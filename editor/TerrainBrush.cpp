/*
 * Turns brush settings into changed map pixels and keeps no state between calls. The block edge
 * from BlockSize is meant to feed both Mask and BlockAt, because Apply pairs pixels and weights
 * purely by index. The remaining functions map editor modes and letters to texts, colours and the
 * next mode.
 */
#include "editor/TerrainBrush.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "world/MapPicture.h"

// Clearing the lowest bit rounds odd sizes down, so 7 gives 6, and 1 gives 0, which the clamp
// lifts to 2.
int TerrainBrush::BlockSize(int brushSize) { return std::clamp(brushSize & ~1, MIN_SIZE, MAX_SIZE); }

std::vector<float> TerrainBrush::Mask(int bs) {
  std::vector<float> mask(static_cast<size_t>(bs) * bs);
  for (int i = 0; i < bs; ++i)
    for (int j = 0; j < bs; ++j) mask[static_cast<size_t>(i) * bs + j] = MapPicture::DomeHeight(j, i, bs);
  return mask;
}

TerrainBrush::Block TerrainBrush::BlockAt(Vector2 uv, int bs, int width, int height) {
  const int half = bs / 2;
  const auto centre = [half](float at, int size) {
    // A map narrower than the brush has no room to move the block into.
    const float clamped = std::clamp(at * static_cast<float>(size), static_cast<float>(half),
                                     static_cast<float>(std::max(half, size - half)));
    // The cast drops the fraction: 0.5 on a 513-wide map is 256.5, so the centre is 256 and a
    // block of 8 starts at 252.
    return static_cast<int>(clamped);
  };
  return Block{centre(uv.x, width) - half, centre(uv.y, height) - half, bs};
}

void TerrainBrush::Apply(std::vector<Color>& block, const std::vector<float>& mask, const Stroke& stroke) {
  const size_t count = std::min(block.size(), mask.size());
  if (count == 0) return;
  const size_t middle = count / 2, last = count - 1;
  for (size_t k = 0; k < count; ++k) {
    // Add uses this raw weight, so an intensity above 1 counts in full there; the blends use the
    // clamped t and never pass their target.
    const float weight = mask[k] * stroke.intensity;
    const float t = std::clamp(weight, 0.f, 1.f);
    Color& pixel = block[k];
    if (!stroke.sculpt) {
      pixel = Color::LerpUnclamped(pixel, stroke.color, t);
      continue;
    }
    switch (stroke.mode) {
      case BrushMode::add:
        pixel += Color(weight, weight, weight, weight);
        break;
      case BrushMode::subtract: {
        // The blend works from both sides: height 0.2 with maxHeight 0.6 and t 0.25 rises to 0.3.
        // Taking the pixel's own alpha leaves that channel unchanged.
        const Color target(stroke.maxHeight, stroke.maxHeight, stroke.maxHeight, pixel.a);
        pixel = Color::LerpUnclamped(pixel, target, t);
        break;
      }
      case BrushMode::smooth: {
        // The three reference pixels are read as they stand now: the block changes in place.
        const Color mean = (block[0] + block[middle] + block[last]) / 3.f;
        pixel = Color::LerpUnclamped(pixel, mean, t);
        break;
      }
    }
  }
}

float TerrainBrush::SliderValue(float value) { return Mathf::Round(value * 100.f) / 100.f; }

std::optional<std::string> TerrainBrush::StatusText(KorvEditor::EditMode mode, BrushMode brush) {
  if (mode == KorvEditor::EditMode::paint) return "TEXTURE PICKER";
  if (mode != KorvEditor::EditMode::sculpt) return std::nullopt;
  switch (brush) {
    case BrushMode::add: return "MODE: ADD";
    case BrushMode::subtract: return "MODE: SUBTRACT";
    case BrushMode::smooth: return "MODE: SMOOTH";
  }
  return std::nullopt;
}

TerrainBrush::BrushMode TerrainBrush::NextMode(BrushMode mode) {
  switch (mode) {
    case BrushMode::add: return BrushMode::subtract;
    case BrushMode::subtract: return BrushMode::smooth;
    case BrushMode::smooth: return BrushMode::add;
  }
  // Reached only by a value outside the three enumerators.
  return BrushMode::add;
}

std::optional<Color> TerrainBrush::PaintColor(std::string_view letter) {
  if (letter == "R") return Color(1.f, 0.f, 0.f, 1.f);
  if (letter == "G") return Color(0.f, 1.f, 0.f, 1.f);
  if (letter == "B") return Color(0.f, 0.f, 1.f, 1.f);
  if (letter == "A") return Color(0.f, 0.f, 0.f, 1.f);
  return std::nullopt;
}
