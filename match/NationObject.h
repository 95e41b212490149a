#pragma once
#include <memory>
#include <vector>

#include "engine/core/Templates.h"
#include "match/SharedTypes.h"

class Material;
class Texture2D;

// One nation's look: its soldier model templates (full and low detail), its soldier
// materials (entry 0 the uniform) and its flag as a picture and as a flat icon.
struct NationObject {
  NationID nationID = NationID::GER;
  Prefab soldierPrefab;
  Prefab soldierLODPrefab;
  std::vector<std::shared_ptr<Material>> soldierMat;
  std::shared_ptr<Texture2D> flag;
  std::shared_ptr<Texture2D> flagVector;
};
