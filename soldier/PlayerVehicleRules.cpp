/*
 * Stateless rules shared by the host, which checks boarding and counts repairs, and the owner's
 * seat camera; the caller stores what comes back, such as the repair timer, and passes it in
 * again.
 */
#include "soldier/PlayerVehicleRules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

PlayerVehicleRules::Entry PlayerVehicleRules::CheckEntry(float distance, int vehicleHealth, VehicleModel model,
                                                         std::string_view team) {
  if (vehicleHealth <= WRECKED_HEALTH) return Entry::wrecked;
  // Written as a negation so that a distance that is not a number also counts as too far.
  if (!(distance < ENTER_DISTANCE)) return Entry::tooFar;
  if ((team == "Red" && model == VehicleModel::shermanFirefly) || (team == "Blue" && model == VehicleModel::jagdpanther))
    return Entry::enemy;
  return Entry::allowed;
}

VehicleView PlayerVehicleRules::NextView(VehicleView view) {
  switch (view) {
    case VehicleView::far: return VehicleView::interior;
    case VehicleView::interior: return VehicleView::scope;
    case VehicleView::scope: return VehicleView::far;
  }
  return VehicleView::far;
}

VehicleView PlayerVehicleRules::CorrectView(VehicleView view, bool hasInterior, bool hasGun) {
  if (view == VehicleView::interior && !hasInterior) view = VehicleView::scope;
  // Comes last because it overrides the interior too.
  if (!hasGun) view = VehicleView::far;
  return view;
}

// 270 becomes -90, -190 becomes 170, and 180 stays.
float PlayerVehicleRules::SignedAngle(float degrees) {
  float a = std::fmod(degrees, 360.f);
  if (a < 0.f) a += 360.f;
  return a > 180.f ? a - 360.f : a;
}

float PlayerVehicleRules::ClampYaw(float yaw, float limit, std::optional<float> turretYaw) {
  if (turretYaw) {
    const float t = SignedAngle(*turretYaw);
    // With the turret at 350 and a limit of 15 the yaw stays within -25 to 5. The limit must not
    // be negative, as std::clamp needs its bounds in order.
    return std::clamp(yaw, t - limit, t + limit);
  }
  return limit != 0.f ? std::clamp(yaw, -limit, limit) : yaw;
}

float PlayerVehicleRules::ClampPitch(float pitch, float limit) {
  return limit != 0.f ? std::clamp(pitch, -limit, limit) : pitch;
}

PlayerVehicleRules::RepairStep PlayerVehicleRules::Repair(float repairServerTimer, bool repairing) {
  const float timer = repairing ? repairServerTimer + 1.f : 0.f;
  // Rounded: the host's count loses a frame time at a time, which need not add up exactly.
  const int tenths = Mathf::RoundToInt(timer * 10.f);
  // On completion the timer returns to 0 but the tenths still report the full count, which is how
  // the copies learn of it: 4.96 + 1 gives 59.6, rounded to 60, and completes.
  return {tenths >= REPAIR_TENTHS ? 0.f : timer, tenths};
}
