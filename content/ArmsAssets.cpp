/*
 * Makes the meshes, materials and nation records that arms and soldiers share. Each public method
 * looks in its own thread_local store, builds on a miss and returns the stored object after that,
 * so changing a shared material shows on all its users on that thread. Nation builds on
 * SoldierMaterials and gets its flags through IconBank.
 */
#include "content/ArmsAssets.h"

#include <map>

#include "content/IconPainter.h"
#include "content/NationTable.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
std::shared_ptr<Material> MakeMaterial(std::string name, std::string shader, Color color) {
  auto material = std::make_shared<Material>(std::move(shader));
  material->name = std::move(name);
  material->SetColor(color);
  return material;
}
}  // namespace

// The key alone decides what comes back: `make` is ignored once the key has a mesh, so two shapes
// need two keys. A null result isn't kept as an answer; the next call tries again.
std::shared_ptr<Mesh> ArmsAssets::SharedMesh(const std::string& key,
                                             const std::function<std::shared_ptr<Mesh>()>& make) {
  static thread_local std::map<std::string, std::shared_ptr<Mesh>> meshes;
  auto& mesh = meshes[key];
  if (!mesh) mesh = make();
  return mesh;
}

std::shared_ptr<Material> ArmsAssets::ArmsMaterial() {
  static thread_local std::shared_ptr<Material> material;
  if (!material) material = MakeMaterial("Arms", "Standard", Color::white);
  return material;
}

// The colour counts just on the first request for a name; a later call with another colour gets
// the material as it was first made.
std::shared_ptr<Material> ArmsAssets::UnlitMaterial(std::string_view name, Color color) {
  static thread_local std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  auto& material = materials[std::string(name)];
  if (!material) material = MakeMaterial(std::string(name), "Unlit", color);
  return material;
}

const std::vector<std::shared_ptr<Material>>& ArmsAssets::SoldierMaterials(NationID nation) {
  // Map entries don't move when others are added, so the returned reference stays valid as more
  // nations are built.
  static thread_local std::map<NationID, std::vector<std::shared_ptr<Material>>> materials;
  auto& list = materials[nation];
  if (list.empty()) {
    const NationKind& kind = NationTable::Of(nation);
    const std::string suffix = "_" + EnumName(nation);
    list = {MakeMaterial("Uniform" + suffix, "Standard", kind.uniform),
            MakeMaterial("Helmet" + suffix, "Standard", kind.helmet),
            MakeMaterial("Gear" + suffix, "Standard", kind.gear), MakeMaterial("Skin" + suffix, "Standard", kind.skin)};
  }
  return list;
}

std::shared_ptr<const NationObject> ArmsAssets::Nation(NationID nation) {
  static thread_local std::map<NationID, std::shared_ptr<const NationObject>> nations;
  auto& record = nations[nation];
  if (!record) {
    const NationKind& kind = NationTable::Of(nation);
    auto made = std::make_shared<NationObject>();
    made->nationID = nation;
    made->soldierPrefab = Prefab{std::string(kind.soldierTemplate)};
    made->soldierLODPrefab = Prefab{std::string(kind.soldierLODTemplate)};
    made->soldierMat = SoldierMaterials(nation);
    made->flag = IconBank::Texture("Flag_" + EnumName(nation), [&kind] { return IconPainter::Flag(kind, false); });
    made->flagVector =
        IconBank::Texture("FlagVector_" + EnumName(nation), [&kind] { return IconPainter::Flag(kind, true); });
    // Stored once it is complete; from here on it is shared as const.
    record = std::move(made);
  }
  return record;
}
