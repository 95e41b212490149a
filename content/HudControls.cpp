#include "content/HudControls.h"

#include <array>

namespace {
constexpr std::array<HudControl, 11> SOLDIER = {{
    {"Shoot", "FIRE", {500.f, -170.f}, 140.f},
    {"Aim", "AIM", {345.f, -60.f}, 100.f},
    {"Jump", "JUMP", {555.f, -10.f}, 90.f},
    {"Crouch", "CROUCH", {345.f, -250.f}, 90.f},
    {"Reload", "RELOAD", {555.f, 110.f}, 80.f},
    {"Grenade", "GRENADE", {440.f, 110.f}, 80.f},
    {"Switch", "SWITCH", {200.f, -275.f}, 80.f},
    {"Sprint", "RUN", {-470.f, 10.f}, 80.f},
    {"Interact", "USE", {200.f, -165.f}, 80.f},
    {"Chat", "CHAT", {-570.f, 290.f}, 70.f},
    {"Scoreboard", "SCORE", {570.f, 290.f}, 70.f},
}};

constexpr std::array<HudControl, 5> VEHICLE = {{
    {"VehicleShoot", "FIRE", {500.f, -170.f}, 140.f},
    {"VehicleZoom", "ZOOM", {345.f, -60.f}, 100.f},
    {"VehicleSeat", "SEAT", {555.f, -10.f}, 90.f},
    {"VehicleExit", "EXIT", {345.f, -250.f}, 90.f},
    {"VehicleCamera", "VIEW", {555.f, 110.f}, 80.f},
}};
}  // namespace

std::span<const HudControl> HudControls::Soldier() { return SOLDIER; }
std::span<const HudControl> HudControls::Vehicle() { return VEHICLE; }
