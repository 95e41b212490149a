// The host's push of bots out of a moving tank's way.
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleRules.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Finds one point ahead of the hull from its forward speed and top speed, then gives each bot on
// foot near that point a repel direction based on where it stands relative to the hull.
void VehicleControl::PushBots() {
  const Transform& hull = transform();
  const Vector3 ahead =
      VehicleRules::PushPoint(hull.position(), hull.forward(), GetRigidbodyRelVelocity().z, GetTopSpeed());
  for (NpcControl* bot : NpcManager::npcs.Values()) {
    if (bot->IsInVehicle()) continue;
    const Vector3 at = bot->transform().position();
    // A bot exactly on the radius is still pushed.
    if ((at - ahead).sqrMagnitude() > VehicleRules::PUSH_RADIUS_SQR) continue;
    bot->repelDir = VehicleRules::RepelDir(hull.InverseTransformPoint(at), hull.right(), hull.forward());
  }
}
