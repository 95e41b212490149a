#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "match/NationObject.h"
#include "match/SharedTypes.h"

class Material;
class Mesh;

// The arms' and soldiers' meshes, materials and nation records: built once on each peer's
// thread and shared by every copy made there.
struct ArmsAssets {
  static std::shared_ptr<Mesh> SharedMesh(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& make);
  // White, lit, coloured by the meshes' vertex colours.
  static std::shared_ptr<Material> ArmsMaterial();
  // Unlit in one colour: tracers, the crosshair, the scope picture.
  static std::shared_ptr<Material> UnlitMaterial(std::string_view name, Color color);
  // A nation's soldier materials: 0 uniform, 1 helmet, 2 gear, 3 skin.
  static const std::vector<std::shared_ptr<Material>>& SoldierMaterials(NationID nation);
  static std::shared_ptr<const NationObject> Nation(NationID nation);
};
