/*
 * Converts pictures between file order, three bytes a pixel from the top row, and the terrain's
 * bottom-up Color32 order, and computes the pictures a new map starts with. Single lookups wrap
 * their indices, while the converters and generators index pixels directly and rely on it holding
 * width * height entries, as the constructor sets it up.
 */
#include "world/MapPicture.h"

#include <algorithm>
#include <cmath>

namespace {
// The remainder keeps the sign of the index, so a negative one needs size added: with size 250, -1
// becomes 249 and 250 becomes 0. The size must not be 0.
int Wrap(int index, int size) {
  const int wrapped = index % size;
  return wrapped < 0 ? wrapped + size : wrapped;
}
}  // namespace

// The pixel count uses the clamped members, not the parameters of the same name, because a
// negative int cast to size_t would be huge.
MapPicture::MapPicture(int width, int height, Color32 fill)
    : width(std::max(width, 0)),
      height(std::max(height, 0)),
      pixels(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), fill) {}

Color32 MapPicture::At(int column, int row) const {
  if (width <= 0 || height <= 0) return Color32(0, 0, 0, 255);
  return pixels[static_cast<size_t>(Wrap(row, height)) * width + Wrap(column, width)];
}

float MapPicture::HeightAt(int column, int row) const { return static_cast<Color>(At(column, row)).grayscale(); }

std::optional<MapPicture> MapPicture::FromTopDownRGB(int width, int height, std::span<const uint8_t> rgb) {
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    return std::nullopt;
  MapPicture picture(width, height);
  for (int row = 0; row < height; ++row) {
    const uint8_t* source = rgb.data() + static_cast<size_t>(height - 1 - row) * width * 3;
    Color32* target = picture.pixels.data() + static_cast<size_t>(row) * width;
    for (int column = 0; column < width; ++column, source += 3)
      target[column] = Color32(source[0], source[1], source[2], 255);
  }
  return picture;
}

std::vector<uint8_t> MapPicture::ToTopDownRGB() const {
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (int row = height - 1; row >= 0; --row)
    for (int column = 0; column < width; ++column) {
      const Color32 c = pixels[static_cast<size_t>(row) * width + column];
      rgb.insert(rgb.end(), {c.r, c.g, c.b});
    }
  return rgb;
}

float MapPicture::DomeHeight(int column, int row, int gridSize) {
  if (gridSize <= 0) return 0.f;
  const long long x = gridSize, i = row, j = column;
  // At the centre of a 250 grid this is 2 * 125 * 125 = 31250; its root 176.8 over 200 is 0.884,
  // and the tenth power of that is 0.291. The floor of 0 keeps the root real for points outside
  // the grid.
  const long long spread = std::max(0LL, i * (x - i) + j * (x - j));
  return std::pow(std::sqrt(static_cast<float>(spread)) / (0.8f * static_cast<float>(x)), 10.f);
}

MapPicture MapPicture::NewHeightMap(int width, int height) {
  MapPicture picture(width, height);
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < picture.width; ++column) {
      const float w = DomeHeight(column, row, picture.width);
      picture.pixels[static_cast<size_t>(row) * picture.width + column] = Color32(Color(w, w, w, w));
    }
  return picture;
}

MapPicture MapPicture::NewColorMap(int width, int height) { return MapPicture(width, height, Color32(0, 0, 0, 0)); }
