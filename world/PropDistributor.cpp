/*
 * Splits each part's distance from the origin in two: the whole metres decide whether it shows,
 * the fraction how far it turns. No random numbers are drawn.
 */
#include "world/PropDistributor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

void PropDistributor::Start() { DistributeProp(); }

void PropDistributor::DistributeProp() {
  for (const PropDistributionSet& set : propSets) {
    Object* part = set.propObj.get();
    if (!part) continue;
    const float d = part->transform().position().magnitude();
    const float whole = std::floor(d);
    const auto steps = static_cast<long long>(whole);
    // At 20.75 with a chance of 10, 20 divides evenly, so the part shows, turned three quarters of
    // the way. The lower bound of 1 prevents a division by zero.
    const bool shown = steps % std::max(1, set.visibilityChance) == 0;
    part->SetActive(shown);
    if (!shown) continue;
    if (set.randomRot)
      part->transform().SetLocalEulerAngles(set.minRot + (set.maxRot - set.minRot) * (d - whole));
    else if (set.minRot != Vector3::zero)
      part->transform().SetLocalEulerAngles(set.minRot);
  }
}
