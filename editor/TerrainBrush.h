#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/KorvEditorController.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

// The terrain brush over plain values: its size, its weight pattern, the block of map pixels
// a sample covers and what a sample does to them.
struct TerrainBrush {
  using BrushMode = KorvEditorController::BrushMode;

  static constexpr int MIN_SIZE = 2;
  static constexpr int MAX_SIZE = 64;

  // The block's edge: even, from 2 to 64.
  static int BlockSize(int brushSize);
  // The dome of weights, bs x bs, index i * bs + j: 0 at the corners, about 0.291 at the
  // centre. The new-map height map is the same dome over the whole grid.
  static std::vector<float> Mask(int bs);

  // The pixels a sample rewrites, from their lower-left corner; always inside the map.
  struct Block {
    int x = 0;
    int y = 0;
    int size = 0;
  };
  // The block of size bs centred on the texture coordinate, moved inward at the edges.
  static Block BlockAt(Vector2 uv, int bs, int width, int height);

  // What one sample does to the block's pixels (row by row from the bottom) with the mask's
  // weights; the caller stores the result at 8 bits a channel.
  struct Stroke {
    bool sculpt = true;
    BrushMode mode = BrushMode::add;
    float intensity = 0.5f;
    // The height that subtract flattens toward, 0 to 1.
    float maxHeight = 0.f;
    // The paint colour.
    Color color{0.f, 1.f, 0.f, 1.f};
  };
  static void Apply(std::vector<Color>& block, const std::vector<float>& mask, const Stroke& stroke);

  // The intensity and flatten sliders keep two decimals, halves to even.
  static float SliderValue(float value);
  // "MODE: ADD" and so on in sculpt, "TEXTURE PICKER" in paint; none in other modes.
  static std::optional<std::string> StatusText(KorvEditor::EditMode mode, BrushMode brush);
  // add, subtract, smooth, then add again.
  static BrushMode NextMode(BrushMode mode);
  // "R", "G", "B" and "A" (black); none for any other text.
  static std::optional<Color> PaintColor(std::string_view letter);
};
