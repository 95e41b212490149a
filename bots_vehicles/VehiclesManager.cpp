/*
 * Maps entity keys to vehicles: registering claims the key and renames the object, and lookups
 * take either the network id or the finished key. A joining connection is sent the health of each
 * registered vehicle.
 */
#include "bots_vehicles/VehiclesManager.h"

#include "bots_vehicles/VehicleControl.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

bool VehiclesManager::RegisterVehicle(uint32_t netID, VehicleControl* vehicle) {
  const std::string key = KeyOf(netID);
  // A refused key returns before the rename, so two objects don't both end up named "Vehicle7".
  if (!vehicles.Add(key, vehicle)) {
    Log::Error("[VehiclesManager] " + key + " is already registered");
    return false;
  }
  vehicle->gameObject().name = key;
  return true;
}

void VehiclesManager::UnregisterVehicle(uint32_t vehicleID) { vehicles.Remove(KeyOf(vehicleID)); }

VehicleControl* VehiclesManager::GetVehicle(uint32_t vehicleID) { return vehicles.Get(KeyOf(vehicleID)); }

VehicleControl* VehiclesManager::GetVehicleByString(std::string_view vehicleID) { return vehicles.Get(vehicleID); }

void VehiclesManager::SendVehiclesTo(NetworkConnection& connection) {
  for (VehicleControl* vehicle : vehicles.Values())
    vehicle->SendTarget(&connection, &VehicleControl::TargetVehicleState, vehicle->health);
}
