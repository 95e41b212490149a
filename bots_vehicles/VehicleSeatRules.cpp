/*
 * Answers seat questions by scanning a list of taken flags, and picks the team from whichever
 * driver exists.
 */
#include "bots_vehicles/VehicleSeatRules.h"

int VehicleSeatRules::EmptySeatID(const std::vector<bool>& taken, bool excludeDriver) {
  // For free, taken, free the result is 0, or 2 when the driver's seat is excluded.
  for (size_t i = excludeDriver ? 1 : 0; i < taken.size(); ++i)
    if (!taken[i]) return static_cast<int>(i);
  return -1;
}

bool VehicleSeatRules::IsEmptySeat(const std::vector<bool>& taken, int id) {
  return id >= 0 && static_cast<size_t>(id) < taken.size() && !taken[id];
}

std::string VehicleSeatRules::VehicleTeam(const std::string* playerDriverTeam, const std::string* botDriverTeam) {
  if (playerDriverTeam) return *playerDriverTeam;
  if (botDriverTeam) return *botDriverTeam;
  return std::string(FREE_TEAM);
}
