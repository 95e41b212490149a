// The transform tool's buttons, and placing, copying and deleting objects.
#include <algorithm>

#include "bots_vehicles/EntitiesPath.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "world/MapManager.h"
#include "world/SpawnRules.h"

namespace {
// The pick boxes of objects that have no collider of their own.
struct EditorCollider {
  // Given without the template folder, because SpawnObject strips that prefix before the lookup.
  std::string_view templateName;
  // Relative to the object, as is the size. Bush_A's box is centred at height 1 and is 2 tall, so
  // it reaches from 0 to 2 and stands on the object's origin.
  Vector3 center;
  Vector3 size;
};
constexpr EditorCollider EDITOR_COLLIDERS[] = {
    {"Bush_A", {0.f, 1.f, 0.f}, {3.f, 2.f, 4.f}},
    // A hedge is forty metres long.
    {"Bush_B", {0.f, 1.f, 0.f}, {4.f, 4.f, 40.f}},
    {"Corpse_A", {0.f, 0.f, 0.25f}, {1.f, 0.5f, 1.8f}},
    {"Particle_Smoke_Long", {0.f, 25.f, 0.f}, {10.f, 50.f, 10.f}},
};

// A label that is not set is skipped, so the buttons work without their texts.
void SetStatus(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}
}  // namespace

void KorvEditorController::ToggleTransformMode() {
  transformMode = EditorRules::NextTransformMode(transformMode);
  // The caption announces what TransformReset will do in the new mode: snap a position, or reset a
  // rotation or scale.
  SetStatus(dpadStatus, transformMode == TransformMode::move ? "SNAP" : "RESET");
  SetStatus(transformModeStatus, EditorRules::TransformModeName(transformMode));
}

void KorvEditorController::ToggleTransformPrecision() {
  transformPrecision = EditorRules::NextPrecision(transformPrecision);
  SetStatus(transformPrecisionStatus, EditorRules::PrecisionLabel(transformPrecision));
}

// A direction that does not parse leaves the previous command in force.
void KorvEditorController::TransformCommand(std::string_view direction) {
  if (const std::optional<Vector3> parsed = EditorRules::ParseTransformCommand(direction)) transformCommand = *parsed;
}

// The flag chooses the axis as well as the sign: negative turns y down by one step, otherwise z
// goes up by one step.
void KorvEditorController::TransformTwist(bool negative) {
  Object* selected = SelectedObject();
  if (!selected) return;
  Transform& pose = selected->transform();
  Vector3 angles = pose.eulerAngles();
  if (negative)
    angles.y -= TWIST_STEP;
  else
    angles.z += TWIST_STEP;
  pose.SetEulerAngles(angles);
  // The angles are read back from the transform, so the label shows what it holds after the change
  // and not the sum computed above.
  const Vector3 turned = pose.eulerAngles();
  SetStatus(dpadStatus, negative ? NumberText::Fixed(turned.y, 0) + "\ny" : NumberText::Fixed(turned.z, 0) + "\nz");
}

void KorvEditorController::TransformReset() {
  Object* selected = SelectedObject();
  if (!selected) return;
  Transform& pose = selected->transform();
  switch (transformMode) {
    case TransformMode::move:
      // Move mode does not return the object to the origin; it snaps the object from where it
      // stands.
      pose.SetPosition(EditorRules::SnapToMetres(pose.position()));
      SetStatus(dpadStatus, "SNAP");
      break;
    case TransformMode::rotate:
      pose.SetEulerAngles(Vector3::zero);
      SetStatus(dpadStatus, "RESET");
      break;
    case TransformMode::scale:
      pose.SetLocalScale(Vector3::one);
      SetStatus(dpadStatus, "RESET");
      break;
  }
}

// The common way in for cards, copies and undone deletions. The map creates the object, then this
// method adds the editor's part: a command, a pick box, a random turn for copied trees and an undo
// entry. It returns null when there is no map or the map places nothing.
Object* KorvEditorController::SpawnObject(std::string_view name, Vector3 position, Vector3 eulerAngles, Vector3 scale,
                                          bool duplicate, std::optional<std::string> command, bool undo) {
  MapManager* map = MapManager::Instance;
  if (!map) return nullptr;
  const bool forestTree = name == FOREST;
  // A forest is built from ordinary trees: the name is swapped before the map sees it, and the
  // flag remembers that the tree belongs in forestCache.
  if (forestTree) name = FOREST_TREE;
  // A path without points, or a cube without a look, still goes through the codec: the
  // path lays out new points and joins the map's paths.
  const std::optional<std::string_view> given =
      command && !command->empty() ? std::optional<std::string_view>(*command) : std::nullopt;
  Object* placed = map->SpawnObject(name, position, eulerAngles, scale, given, duplicate);
  if (!placed) return nullptr;
  // An object placed without a command gets an empty one, so the field is set in both cases.
  if (!given) SetObjectCmd(*placed, "");
  // The template name must be at least as long as the folder prefix, since substr throws when
  // asked to start past the end.
  NeedCollider(*placed, placed->templateName.substr(SpawnRules::TEMPLATE_FOLDER.size()));
  // Copied trees get a random heading, so a row of copies does not face one way. Undoing a
  // deletion passes duplicate as false, so a restored tree keeps its saved rotation.
  if (duplicate && placed->name.find("Tree") != std::string::npos) {
    Vector3 angles = placed->transform().eulerAngles();
    angles.y = Random::Range(-180.f, 180.f);
    placed->transform().SetEulerAngles(angles);
  }
  // Forest trees record no undo entry. Neither does a spawn made by undo itself: an entry there
  // would make the next undo remove the object that was just brought back.
  if (forestTree) {
    forestCache.push_back(placed);
  } else if (!undo) {
    UndoAction entry;
    entry.undoType = UndoType::undoObjectSpawn;
    entry.undoObjId = placed->name;
    undoList.push_back(std::move(entry));
  }
  return placed;
}

// A template that is not in the table gets no extra collider.
void KorvEditorController::NeedCollider(Object& placed, std::string_view templateName) {
  for (const EditorCollider& box : EDITOR_COLLIDERS) {
    if (box.templateName != templateName) continue;
    auto* collider = placed.AddComponent<BoxCollider>();
    collider->SetCenter(box.center);
    collider->SetSize(box.size);
  }
}

// Places the object where the camera's line of sight meets something within PLACE_DISTANCE, or at
// that distance in mid-air when it meets nothing. The panel is toggled even without a camera.
void KorvEditorController::PlaceFromCard(const std::string& cardName) {
  if (const Camera* camera = cam.get()) {
    const Transform& view = camera->transform();
    RaycastHit hit;
    const Vector3 point = Physics::Raycast(view.position(), view.forward(), hit, PLACE_DISTANCE)
                              ? hit.point
                              : view.position() + view.forward() * PLACE_DISTANCE;
    SpawnObject(cardName, point, Vector3::zero, Vector3::one, false, std::nullopt, false);
  }
  ToggleObjectPanel();
}

void KorvEditorController::ObjectDuplicate() {
  Object* selected = SelectedObject();
  if (!selected) return;
  const Transform& pose = selected->transform();
  // The copy takes the full pose and command of the selected object and starts in the same spot.
  SpawnObject(selected->name, pose.position(), pose.eulerAngles(), pose.localScale(), true, GetObjectCmd(*selected),
              false);
}

// Everything undo needs is read from the object before it is destroyed, and the map's lists let go
// of it first. The order of these steps matters.
void KorvEditorController::ObjectDelete() {
  Object* selected = SelectedObject();
  MapManager* map = MapManager::Instance;
  if (!selected || !map) return;
  std::erase_if(map->spawnedObjects, [selected](const Ref<Object>& entry) { return entry.get() == selected; });
  const Transform& pose = selected->transform();
  UndoAction entry;
  entry.undoType = UndoType::undoObjectDelete;
  entry.undoObjId = selected->name;
  entry.undoObjPos = pose.position();
  entry.undoObjRot = pose.eulerAngles();
  entry.undoObjScale = pose.localScale();
  entry.undoObjCmd = GetObjectCmd(*selected);
  undoList.push_back(std::move(entry));
  // A path is listed with the map a second time as a component, so that entry has to go as well.
  if (const EntitiesPath* path = selected->GetComponent<EntitiesPath>())
    std::erase_if(map->entitiesPath, [path](const Ref<EntitiesPath>& entry) { return entry.get() == path; });
  Object::Destroy(selected);
  // The selection is dropped together with the direction set by TransformCommand, which was meant
  // for the deleted object.
  selectedObject.reset();
  transformCommand = Vector3::zero;
}
