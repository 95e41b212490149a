/*
 * Maps layer names to slot numbers and bit masks through one process-wide table of 32 strings.
 * Each access to the table holds the mutex, which is not recursive, so GetMask leaves the locking
 * to NameToLayer.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <mutex>

namespace {
std::mutex layerMutex;
std::array<std::string, 32>& LayerNames() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  std::lock_guard lock(layerMutex);
  const auto& names = LayerNames();
  // Unnamed slots are skipped, so an empty name gives -1 instead of matching a free slot.
  for (int i = 0; i < 32; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  std::lock_guard lock(layerMutex);
  return LayerNames()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto name : names) {
    const int layer = NameToLayer(name);
    // Unknown names add no bit: {"Water", "UI"} gives 16 | 32 = 48.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

void LayerMask::Define(int layer, std::string_view name) {
  if (layer < 0 || layer >= 32) return;
  std::lock_guard lock(layerMutex);
  LayerNames()[layer] = std::string(name);
}
