#pragma once
#include <optional>
#include <string_view>

#include "match/SharedTypes.h"
#include "soldier/PlayerCallOuts.h"

// The vehicle seat's rules over plain values: who may board, the seat views, the seat
// camera's limits and the host's repair count.
struct PlayerVehicleRules {
  // A soldier boards a vehicle nearer than this.
  static constexpr float ENTER_DISTANCE = 10.f;
  // A vehicle this damaged or worse takes no one in.
  static constexpr int WRECKED_HEALTH = 2;
  // Seconds between two requests of one kind.
  static constexpr float REQUEST_GAP = 1.f;
  // The repair completes at this many seconds of progress.
  static constexpr int REPAIR_TENTHS = 60;
  // The host honours a driver's repair request at most this often.
  static constexpr double REPAIR_REQUEST_GAP = 0.45;

  enum class Entry { allowed, tooFar, wrecked, enemy };
  // The host's check of the nearest vehicle for a soldier on foot.
  static Entry CheckEntry(float distance, int vehicleHealth, VehicleModel model, std::string_view team);

  // "E": far -> interior -> scope -> far, then corrected for the seat.
  static VehicleView NextView(VehicleView view);
  // A seat without an interior shows its scope instead; a seat without a gun only the far view.
  static VehicleView CorrectView(VehicleView view, bool hasInterior, bool hasGun);

  // A look angle brought into (-180, 180].
  static float SignedAngle(float degrees);
  // The look yaw within a seat's yaw limit around its turret's yaw (0 locks it to the
  // turret); without a turret a limit of 0 leaves it free.
  static float ClampYaw(float yaw, float limit, std::optional<float> turretYaw);
  // A pitch limit of 0 leaves the pitch free.
  static float ClampPitch(float pitch, float limit);

  struct RepairStep {
    float timer;
    // The progress announced, in tenths of a second.
    int tenths;
  };
  // The host's count on a driver's request: one second more while repairing, else back to
  // 0; at the full time the count starts again.
  static RepairStep Repair(float repairServerTimer, bool repairing);
};
