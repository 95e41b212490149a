#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"

class Texture2D;

// Pictures made in code for the demo view, the same on every run.
struct DemoTextures {
  static std::shared_ptr<Texture2D> Checker(int size, int cells, Color a, Color b);
  // A base colour with blotches of `variation`, for ground and stone.
  static std::shared_ptr<Texture2D> Noise(int size, Color base, Color variation, uint32_t seed);
  // The terrain's colour map: a red patch of dirt, green meadows and a blue road.
  static std::shared_ptr<Texture2D> TerrainMask(int size);
  // White inside a circle, transparent outside.
  static std::shared_ptr<Texture2D> Disc(int size);
  // Rings of red, white and blue.
  static std::shared_ptr<Texture2D> Roundel(int size);
  // A light panel with a darker rim `border` pixels wide, for a sliced image.
  static std::shared_ptr<Texture2D> Frame(int size, int border);
};
