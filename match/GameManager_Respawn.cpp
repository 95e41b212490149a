// The team rules the deploy map shows: how many tanks each side has left.
#include <algorithm>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "match/GameManager.h"

int GameManager::RemainingVehicleCount(NationID nation) const {
  const int half = MAX_VEHICLE / 2;
  if (VehiclesManager::vehicles.size() == 0) return half;
  const VehicleModel model = nation == NationID::GER ? VehicleModel::jagdpanther : VehicleModel::shermanFirefly;
  const std::vector<VehicleControl*> live = VehiclesManager::vehicles.Values();
  const int own = static_cast<int>(
      std::count_if(live.begin(), live.end(), [model](const VehicleControl* v) { return v->vehicleModel == model; }));
  return std::clamp(half - own, 0, 999);
}
