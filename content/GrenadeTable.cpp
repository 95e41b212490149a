/*
 * Keeps the grenades' values in a constant table and finds one by using its model's enum value as
 * the index.
 */
#include "content/GrenadeTable.h"

#include <array>

namespace {
constexpr std::array<GrenadeKind, 2> GRENADES = {{
    {.model = GrenadeModel::MK2, .mass = 0.6f, .drag = 0.05f, .fuse = 3.f, .isDummy = false, .stick = false,
     .headRadius = 0.03f, .handleLength = 0.f, .color = {0.30f, 0.34f, 0.20f}},
    {.model = GrenadeModel::M24, .mass = 0.6f, .drag = 0.08f, .fuse = 3.f, .isDummy = false, .stick = true,
     .headRadius = 0.035f, .handleLength = 0.28f, .color = {0.36f, 0.38f, 0.34f}},
}};
}  // namespace

std::span<const GrenadeKind> GrenadeTable::All() { return GRENADES; }

// at() throws std::out_of_range for a value past the last entry.
const GrenadeKind& GrenadeTable::Of(GrenadeModel model) { return GRENADES.at(static_cast<size_t>(model)); }
