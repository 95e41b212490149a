#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "match/SharedTypes.h"

// The breakable sides of a house or wall template, as the template lays them out: for each
// side its material (which debris sound it makes), the collider whose position is its centre,
// and its intact, broken and debris pieces. The world's breakable-object component is made
// from these values; until it exists the marker only carries them. Broken and debris pieces
// start hidden.
class DestructibleMarker : public Component {
 public:
  struct Side {
    MaterialType materialType = MaterialType::none;
    Ref<Collider> representive;
    std::vector<Ref<Object>> originalObjects;
    std::vector<Ref<Object>> damagedObjects;
    std::vector<Ref<Object>> impactObjects;
  };

  std::vector<Side> destructiveSides;
};
