#pragma once
#include <cstdint>
#include <optional>
#include <span>

#include "world/MapPicture.h"

// A map folder's JPEG pictures made ready for the terrain grid. The host and every client
// decode the very same bytes with the same decoder, so all of them stand on the same ground.
struct MapPictureDecoder {
  // The picture the bytes hold, or none when they are empty or no JPEG the codec accepts
  // (the codec logs why).
  static std::optional<MapPicture> Decode(std::span<const uint8_t> jpeg);
  // The picture at another size: each pixel blends the four source pixels nearest to its
  // centre, edges clamped. A picture that has the size already comes back unchanged.
  static MapPicture Resample(const MapPicture& picture, int width, int height);
};
