#pragma once
#include <string>
#include <string_view>
#include <vector>

// The seat rules of a vehicle over plain values. A seat is taken exactly when its attach
// point has a child (the occupant); index 0 is the driver's seat. A vehicle without seats
// passes an empty list.
struct VehicleSeatRules {
  static constexpr std::string_view FREE_TEAM = "Free";

  // The lowest free seat, skipping the driver's when excludeDriver; -1 when none is free.
  static int EmptySeatID(const std::vector<bool>& taken, bool excludeDriver);
  // False for an index outside the seats.
  static bool IsEmptySeat(const std::vector<bool>& taken, int id);
  // The player driver's team, else the bot driver's, else "Free"; null means no such driver.
  static std::string VehicleTeam(const std::string* playerDriverTeam, const std::string* botDriverTeam);
};
