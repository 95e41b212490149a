/*
 * Holds the constant looks and template names of the two nations, handed out as a whole or singly
 * with the nation's ID as the index.
 */
#include "content/NationTable.h"

#include <array>

namespace {
// The entries must stay in NationID order, because Of goes by position and does not compare the
// `nation` field.
constexpr std::array<NationKind, 2> NATIONS = {{
    {.nation = NationID::GER, .team = "Red", .soldierTemplate = "Soldier_GER", .soldierLODTemplate = "SoldierLOD_GER",
     .uniform = {0.27f, 0.29f, 0.25f}, .helmet = {0.21f, 0.23f, 0.21f}, .gear = {0.10f, 0.08f, 0.06f},
     .skin = {0.62f, 0.48f, 0.40f}, .brimmedHelmet = false, .flagField = {0.42f, 0.44f, 0.40f},
     .flagCross = {0.08f, 0.08f, 0.08f},
     .flagBorder = {0.95f, 0.95f, 0.95f}, .flagSaltire = false},
    {.nation = NationID::UK, .team = "Blue", .soldierTemplate = "Soldier_UK", .soldierLODTemplate = "SoldierLOD_UK",
     .uniform = {0.33f, 0.28f, 0.18f}, .helmet = {0.26f, 0.25f, 0.17f}, .gear = {0.40f, 0.37f, 0.27f},
     .skin = {0.62f, 0.48f, 0.40f}, .brimmedHelmet = true, .flagField = {0.10f, 0.18f, 0.45f},
     .flagCross = {0.80f, 0.10f, 0.14f},
     .flagBorder = {0.95f, 0.95f, 0.95f}, .flagSaltire = true},
}};
}  // namespace

std::span<const NationKind> NationTable::All() { return NATIONS; }

// An ID beyond the table throws std::out_of_range; the reference stays valid for the whole run.
const NationKind& NationTable::Of(NationID nation) { return NATIONS.at(static_cast<size_t>(nation)); }
