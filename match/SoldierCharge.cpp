/*
 * Selects by index, leaving the soldiers' own order untouched; Joins judges one soldier and Party
 * gathers, counts and sorts.
 */
#include "match/SoldierCharge.h"

#include <algorithm>

bool SoldierCharge::Joins(const Soldier& soldier, Vector3 localPosition) {
  return soldier.sameTeam && soldier.velocity.sqrMagnitude() > MIN_SPEED_SQR &&
         (soldier.position - localPosition).sqrMagnitude() < MAX_DISTANCE_SQR;
}

std::vector<size_t> SoldierCharge::Party(std::span<const Soldier> soldiers, Vector3 localPosition) {
  std::vector<size_t> party;
  // The cap applies before the sort, so once 32 have joined, a later soldier is left out even if
  // nearer the camera.
  for (size_t i = 0; i < soldiers.size() && party.size() < MAX_PARTY; ++i)
    if (Joins(soldiers[i], localPosition)) party.push_back(i);
  if (party.size() < MIN_PARTY) return {};
  std::stable_sort(party.begin(), party.end(),
                   [&](size_t a, size_t b) { return soldiers[a].camDist < soldiers[b].camDist; });
  return party;
}
