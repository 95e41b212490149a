#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// The 32 named layers of the project and masks built from their names. The table is
// filled once at start-up (content names the game's layers) and read by every peer.
struct LayerMask {
  uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(uint32_t bits) : value(bits) {}
  constexpr operator uint32_t() const { return value; }
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

  static constexpr uint32_t Everything = 0xFFFFFFFFu;
  static constexpr int DefaultLayer = 0;
  static constexpr int IgnoreRaycastLayer = 2;

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  // Names a layer slot; the built-in ones are "Default", "TransparentFX", "Ignore Raycast",
  // "Water" and "UI" in slots 0, 1, 2, 4 and 5.
  static void Define(int layer, std::string_view name);
};
