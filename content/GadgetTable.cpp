/*
 * Holds the fixed stats of five gadgets, three launchers and two pouches, and hands them out as a
 * whole or by model. Of uses the enum value as an index, so the rows must stand in the order of
 * GadgetModel.
 */
#include "content/GadgetTable.h"

#include <array>

namespace {
constexpr Color OLIVE{0.33f, 0.36f, 0.22f};
constexpr Color FIELD_GREY{0.36f, 0.38f, 0.34f};
constexpr Color DUNKELGELB{0.55f, 0.50f, 0.32f};
constexpr Color CANVAS{0.62f, 0.58f, 0.44f};

// Pouches leave damage, speed, range and ammunition at 0 and magnification at 1, which is no zoom.
// allowedClass can name several classes separated by spaces, as the Panzerfaust row does, and that
// row is also the only one with a deployTime.
constexpr std::array<GadgetKind, 5> GADGETS = {{
    {.model = GadgetModel::Bazooka, .allowedClass = "assault", .launcher = true, .fireRate = 1, .damage = 100,
     .bulletSpeed = 85, .range = 400, .magnification = 1.25f, .ammo = 1, .spare = 4, .reloadTime = 3.2f,
     .deployTime = 0.f, .forces = {1.f, 3.f, 12.f}, .tubeLength = 1.37f, .tubeRadius = 0.045f, .color = OLIVE},
    {.model = GadgetModel::Panzerfaust, .allowedClass = "assault tanker", .launcher = true, .fireRate = 1,
     .damage = 100, .bulletSpeed = 50, .range = 150, .magnification = 1.25f, .ammo = 1, .spare = 1,
     .reloadTime = 3.5f, .deployTime = 0.6f, .forces = {1.f, 3.f, 10.f}, .tubeLength = 1.0f, .tubeRadius = 0.03f,
     .color = DUNKELGELB},
    {.model = GadgetModel::BandagePouch, .allowedClass = "medic", .launcher = false, .fireRate = 1, .damage = 0,
     .bulletSpeed = 0, .range = 0, .magnification = 1.f, .ammo = 0, .spare = 0, .reloadTime = 1.f,
     .deployTime = 0.f, .forces = {0.f, 0.f, 0.f}, .tubeLength = 0.12f, .tubeRadius = 0.06f, .color = CANVAS},
    {.model = GadgetModel::AmmoPouch, .allowedClass = "support", .launcher = false, .fireRate = 1, .damage = 0,
     .bulletSpeed = 0, .range = 0, .magnification = 1.f, .ammo = 0, .spare = 0, .reloadTime = 1.f,
     .deployTime = 0.f, .forces = {0.f, 0.f, 0.f}, .tubeLength = 0.16f, .tubeRadius = 0.07f, .color = OLIVE},
    {.model = GadgetModel::Panzerchreck, .allowedClass = "assault", .launcher = true, .fireRate = 1, .damage = 100,
     .bulletSpeed = 110, .range = 500, .magnification = 1.25f, .ammo = 1, .spare = 3, .reloadTime = 3.8f,
     .deployTime = 0.f, .forces = {1.2f, 3.5f, 14.f}, .tubeLength = 1.64f, .tubeRadius = 0.05f, .color = FIELD_GREY},
}};
}  // namespace

std::span<const GadgetKind> GadgetTable::All() { return GADGETS; }

// A model with value 2 gets the third row, so a row inserted in the middle would shift every later
// gadget. A value beyond the last row makes at() throw std::out_of_range.
const GadgetKind& GadgetTable::Of(GadgetModel model) { return GADGETS.at(static_cast<size_t>(model)); }
