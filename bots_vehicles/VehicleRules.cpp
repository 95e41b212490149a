/*
 * Pure calculations with no stored state: callers pass in the current values and keep the results,
 * such as the idle timer that Idle hands back for the next step.
 */
#include "bots_vehicles/VehicleRules.h"

#include <algorithm>
#include <iterator>

#include "match/GameUtility.h"

// At rate 5 a slow vehicle waits 0.2 s, while a fast tank waits 0.5 s because 5 / 2 is cut to 2.
float VehicleRules::SyncInterval(int transformSyncRate, bool isTank, float speed) {
  const int rate = std::max(transformSyncRate, MIN_SYNC_RATE);
  if (!isTank || speed < FAST_SPEED) return 1.f / static_cast<float>(rate);
  return 1.f / static_cast<float>(rate / 2);
}

int VehicleRules::RelayLimit(int transformSyncRate) { return 2 * std::max(transformSyncRate, MIN_SYNC_RATE) + 2; }

VehicleRules::SyncSender VehicleRules::WhoSends(bool localPlayerDrives, bool onlyServer, bool hostsBotDrives) {
  if (localPlayerDrives) return SyncSender::playerCommand;
  if (onlyServer || hostsBotDrives) return SyncSender::hostRpc;
  return SyncSender::none;
}

Vector3 VehicleRules::PushPoint(Vector3 position, Vector3 forward, float forwardSpeed, float topSpeed) {
  const float share = topSpeed != 0.f ? forwardSpeed / topSpeed : 0.f;
  return position + forward * (share * PUSH_LOOK_AHEAD);
}

Vector3 VehicleRules::RepelDir(Vector3 botInVehicleAxes, Vector3 right, Vector3 forward) {
  return right * (botInVehicleAxes.x > 0.f ? 1.f : -1.f) + forward * (botInVehicleAxes.z > 0.f ? 0.5f : -0.5f);
}

// Any occupant resets the count. Below the burn health the timer just keeps growing, and a burn
// order returns it to zero.
VehicleRules::IdleStep VehicleRules::Idle(float serverIdleTimer, bool allSeatsEmpty, int health) {
  if (!allSeatsEmpty) return {0.f, false};
  const float timer = serverIdleTimer + SLOW_STEP;
  if (timer >= static_cast<float>(GameUtility::VEHICLE_IDLE_TIME) && health >= IDLE_BURN_HEALTH) return {0.f, true};
  return {timer, false};
}

// Vector3::Angle has no sign, so the angle to the camera's right picks the side: a heading due
// left measures 90 from ahead and 180 from the right, which gives 270.
float VehicleRules::IndicatorAngle(Vector3 vehicleForward, Vector3 cameraForward, Vector3 cameraRight) {
  vehicleForward.y = cameraForward.y = cameraRight.y = 0.f;
  const float a = Vector3::Angle(vehicleForward, cameraForward);
  return Vector3::Angle(vehicleForward, cameraRight) > 90.f ? 360.f - a : a;
}

float VehicleRules::SeatScale(int seat) {
  static constexpr float SEAT_SIZES[] = {1.5f, 1.f, 0.7f, 0.5f, 0.35f};
  return SEAT_SIZES[std::clamp(seat, 0, static_cast<int>(std::size(SEAT_SIZES)) - 1)];
}
