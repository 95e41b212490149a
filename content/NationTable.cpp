#include "content/NationTable.h"

#include <array>

namespace {
constexpr std::array<NationKind, 2> NATIONS = {{
    {.nation = NationID::GER, .team = "Red", .soldierTemplate = "Soldier_GER", .soldierLODTemplate = "SoldierLOD_GER",
     .uniform = {0.38f, 0.40f, 0.35f}, .helmet = {0.30f, 0.32f, 0.29f}, .gear = {0.12f, 0.10f, 0.08f},
     .skin = {0.86f, 0.69f, 0.58f}, .flagField = {0.42f, 0.44f, 0.40f}, .flagCross = {0.08f, 0.08f, 0.08f},
     .flagBorder = {0.95f, 0.95f, 0.95f}, .flagSaltire = false},
    {.nation = NationID::UK, .team = "Blue", .soldierTemplate = "Soldier_UK", .soldierLODTemplate = "SoldierLOD_UK",
     .uniform = {0.46f, 0.40f, 0.27f}, .helmet = {0.36f, 0.35f, 0.24f}, .gear = {0.55f, 0.52f, 0.38f},
     .skin = {0.86f, 0.69f, 0.58f}, .flagField = {0.10f, 0.18f, 0.45f}, .flagCross = {0.80f, 0.10f, 0.14f},
     .flagBorder = {0.95f, 0.95f, 0.95f}, .flagSaltire = true},
}};
}  // namespace

std::span<const NationKind> NationTable::All() { return NATIONS; }

const NationKind& NationTable::Of(NationID nation) { return NATIONS.at(static_cast<size_t>(nation)); }
