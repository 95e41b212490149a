// The object command codec on placed objects: a bot path's points and a scalable cube's look.
#include "bots_vehicles/EntitiesPath.h"
#include "engine/core/Object.h"
#include "engine/image/Texture2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "match/GameLibrary.h"
#include "world/KorvEditorCommands.h"
#include "world/MapManager.h"
#include "world/ObjectCommand.h"

namespace {
// The cube's model: its first child, which carries the renderer.
Renderer* CubeRenderer(const Object& placed) {
  const Transform& root = placed.transform();
  // An object without children has no model; both callers take null as nothing to read or change.
  if (root.childCount() == 0) return nullptr;
  return root.GetChild(0)->gameObject().GetComponent<Renderer>();
}

// Finds the texture by name among the library's editor textures and its normal map under that name
// plus "_normal", so "Brick" also takes "Brick_normal". The scan goes on after a match because the
// two can stand in either order; a part that matches nothing stays as it was.
void ApplyCubeTexture(Material& material, const CubeTexture& texture) {
  const GameLibrary* library = GameLibrary::Instance;
  if (!library) return;
  const std::string bump = texture.name + "_normal";
  for (const std::shared_ptr<Texture2D>& candidate : library->editorObjectTextures) {
    if (!candidate) continue;
    if (candidate->name == texture.name) {
      material.SetMainTexture(candidate);
      material.SetFloat("_Scale", texture.scale);
    }
    if (candidate->name == bump) material.SetTexture("_MainTexBump", candidate);
  }
}
}  // namespace

std::optional<std::string> KorvEditor::GetObjectCmd(const Object& placed) {
  std::optional<std::string> text;
  if (ObjectCommand::IsPath(placed.name))
    if (const EntitiesPath* path = placed.GetComponent<EntitiesPath>()) text = path->GetPointsData();
  // A name that is not a cube's ends here, with the path's points if some were read and none
  // otherwise.
  if (!ObjectCommand::IsScalableCube(placed.name)) return text;
  const Renderer* renderer = CubeRenderer(placed);
  // The shared material is enough for reading; SetObjectCmd asks for material() instead because it
  // changes what it gets.
  const std::shared_ptr<Material> material = renderer ? renderer->sharedMaterial() : nullptr;
  if (!material) return text;
  CubeLook look;
  look.color = material->color();
  if (const TextureRef main = material->mainTexture())
    look.texture = CubeTexture{main.name(), material->GetFloat("_Scale")};
  return text.value_or("") + ObjectCommand::CubeText(look);
}

void KorvEditor::SetObjectCmd(Object& placed, std::string_view command) {
  if (ObjectCommand::IsPath(placed.name))
    if (EntitiesPath* path = placed.GetComponent<EntitiesPath>()) {
      path->SetupPoints(command);
      // Without a MapManager the path still has its points and is just not listed.
      if (MapManager* map = MapManager::Instance) map->entitiesPath.push_back(path);
    }
  if (!ObjectCommand::IsScalableCube(placed.name)) return;
  const std::optional<CubeLookUpdate> update = ObjectCommand::ReadCube(command);
  Renderer* renderer = CubeRenderer(placed);
  if (!update || !renderer) return;
  // A material of its own, so that cubes never share a colour.
  const std::shared_ptr<Material> material = renderer->material();
  if (!material) return;
  // Colour and texture are each optional: what the command leaves out keeps the value the material
  // already has.
  if (update->color) material->SetColor(*update->color);
  if (update->texture) ApplyCubeTexture(*material, *update->texture);
}
