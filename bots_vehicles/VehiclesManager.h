#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "match/EntityRegistry.h"

class NetworkConnection;
class VehicleControl;

// The registry of vehicles by entity key ("Vehicle" + network id). Every copy of a vehicle
// adds itself when it starts and removes itself when disabled; the vehicle object takes
// the key as its name, so hits, seats and explosion damage lists name vehicles by it.
struct VehiclesManager {
  static constexpr std::string_view VEHICLE_ID_PREFIX = "Vehicle";
  static inline thread_local EntityRegistry<VehicleControl> vehicles;

  // False, with an error logged, when the key is taken: the earlier entry and name stay.
  static bool RegisterVehicle(uint32_t netID, VehicleControl* vehicle);
  // An absent key changes nothing.
  static void UnregisterVehicle(uint32_t vehicleID);
  static VehicleControl* GetVehicle(uint32_t vehicleID);
  // By entity key, as object names are written in explosion damage lists.
  static VehicleControl* GetVehicleByString(std::string_view vehicleID);
  // The host to a joining client: each vehicle's health.
  static void SendVehiclesTo(NetworkConnection& connection);
  static std::string KeyOf(uint32_t netID) { return std::string(VEHICLE_ID_PREFIX) + std::to_string(netID); }
};
