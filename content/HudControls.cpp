/*
 * Two constant tables hold the buttons, and the two accessors return views of them without
 * copying; the tables live for the whole program, so a caller may keep a span as long as it likes.
 */
#include "content/HudControls.h"

#include <array>

namespace {
constexpr std::array<HudControl, 14> SOLDIER = {{
    {"Shoot", "FIRE", {500.f, -170.f}, 140.f, "Q"},
    {"Aim", "AIM", {345.f, -60.f}, 100.f, "E"},
    {"Jump", "JUMP", {555.f, -10.f}, 90.f, "Jump"},
    {"Crouch", "CROUCH", {345.f, -250.f}, 90.f, "LeftCtrl"},
    {"Reload", "RELOAD", {555.f, 110.f}, 80.f, "R"},
    {"Grenade", "GRENADE", {440.f, 110.f}, 80.f, "G"},
    {"Gadget", "GADGET", {325.f, 110.f}, 80.f, "Gadget"},
    {"FireMode", "MODE", {210.f, 20.f}, 70.f, "X"},
    {"Switch", "SWITCH", {200.f, -275.f}, 80.f, "Tab"},
    {"Sprint", "RUN", {-470.f, 10.f}, 80.f, "LeftShift"},
    {"Interact", "USE", {200.f, -165.f}, 80.f, "F"},
    {"MapScale", "ZOOM", {-405.f, 305.f}, 50.f, "M"},
    {"Chat", "CHAT", {-405.f, 245.f}, 50.f, ""},
    {"Scoreboard", "SCORE", {570.f, 290.f}, 70.f, ""},
}};

// Five of these entries take over the place and size of a soldier's button, such as FIRE at (500,
// -170) with size 140. The second FIRE on the left holds the same Q, so either one shoots.
constexpr std::array<HudControl, 6> VEHICLE = {{
    {"Vehicle_Shoot", "FIRE", {500.f, -170.f}, 140.f, "Q"},
    {"Vehicle_Shoot_L", "FIRE", {-250.f, -60.f}, 100.f, "Q"},
    {"Vehicle_Aim", "VIEW", {345.f, -60.f}, 100.f, "E"},
    {"Vehicle_Repair", "REPAIR", {555.f, 110.f}, 80.f, "R"},
    {"VehicleSeat", "SEAT", {555.f, -10.f}, 90.f, "Tab"},
    {"VehicleExit", "EXIT", {345.f, -250.f}, 90.f, "F"},
}};
}  // namespace

std::span<const HudControl> HudControls::Soldier() { return SOLDIER; }
std::span<const HudControl> HudControls::Vehicle() { return VEHICLE; }
