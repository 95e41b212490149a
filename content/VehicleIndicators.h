#pragma once

class Transform;

// The compass of the local player's vehicle in the match HUD, and the seat icon it copies.
void BuildVehicleIndicators(Transform& hud);
