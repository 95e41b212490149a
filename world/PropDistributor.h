#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Object;

// Shows, hides and turns the parts of a placed object by each part's distance from the
// world origin, so that copies of one template differ from place to place but look the same
// on every device and every load.
class PropDistributor : public Component {
 public:
  struct PropDistributionSet {
    // One in this many whole metres of distance shows the part; at least 1.
    int visibilityChance = 10;
    Ref<Object> propObj;
    // Turn the part by the fraction of its distance, from minRot to maxRot.
    bool randomRot = false;
    Vector3 minRot;
    Vector3 maxRot;
  };
  std::vector<PropDistributionSet> propSets;

  // Runs when the component starts, and in the editor while the object is being moved.
  void DistributeProp();

  void Start() override;
};
