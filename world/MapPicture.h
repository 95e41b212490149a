#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"

// A map folder's height or colour map as the terrain reads it: pixel (column, row) with
// row 0 at the bottom of the picture, the engine's texture convention. The terrain vertex
// (column, row) takes the pixel's luminance as its height and its blue as hard ground.
struct MapPicture {
  // The terrain grid's cells a side; every map picture the game writes has this size.
  static constexpr int GRID_SIZE = 250;

  int width = 0;
  int height = 0;
  // Row by row from the bottom: pixel (column, row) is pixels[row * width + column].
  std::vector<Color32> pixels;

  MapPicture() = default;
  MapPicture(int width, int height, Color32 fill = Color32(0, 0, 0, 255));

  // Repeat addressing, so the grid's last vertex column and row (one more than the picture
  // has) read the opposite edge and no index leaves the picture. Black for an empty picture.
  Color32 At(int column, int row) const;
  // The vertex height before scaling: the luminance 0.299 R + 0.587 G + 0.114 B.
  float HeightAt(int column, int row) const;

  // A decoded picture's rows run from the top: pixel row i is file row height - 1 - i.
  // None when the bytes are not width x height RGB triples.
  static std::optional<MapPicture> FromTopDownRGB(int width, int height, std::span<const uint8_t> rgb);
  std::vector<uint8_t> ToTopDownRGB() const;

  // The height map of a new map: a dome, 0 at the corners, about 0.0091 at the middle of
  // each edge and about 0.291 at the centre of a 250 grid.
  static float DomeHeight(int column, int row, int gridSize);
  // Grey dome pixels, all four channels equal.
  static MapPicture NewHeightMap(int width, int height);
  // Black everywhere: no paint, no hard ground.
  static MapPicture NewColorMap(int width, int height);

  // How the rest of the game reads the colour map's channels.
  static bool IsHardGround(const Color& c) { return c.b > 0.25f; }
  static bool GrowsGrass(const Color& c) { return c.g > 0.5f && c.r < 0.5f; }
  static bool GrowsForest(const Color& c) { return c.g > 0.35f; }
};
