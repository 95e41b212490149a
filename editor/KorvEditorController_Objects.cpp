// Picking and moving objects in logic mode: the double tap, the selection and its outline,
// the stick and the D-pad.
#include <cmath>

#include "bots_vehicles/EntitiesPath.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "world/MapManager.h"
#include "world/PropDistributor.h"

namespace {
constexpr Color OUTLINE_COLOR{0.f, 1.f, 1.f, 0.5f};
// One name for starting and for cancelling the timer; CancelInvoke finds the call by it.
constexpr const char* RESET_TAP_COUNT = "ResetTapCount";

bool Differs(Vector3 a, Vector3 b) { return !(a == b); }

// The camera's forward along the ground, and its right.
Vector3 GroundForward(const Camera& camera) {
  Vector3 forward = camera.transform().forward();
  forward.y = 0.f;
  // Looking straight up or down leaves no direction along the ground. The zero vector then makes
  // the stick do nothing, where normalizing so small a vector would give a meaningless direction.
  return forward.magnitude() < 0.00001f ? Vector3::zero : forward.normalized();
}

float Axis(Vector3 v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }
}  // namespace

// On a phone the first finger counts; without a touch, and on other platforms, it is the mouse
// position.
Vector3 KorvEditorController::PointerPosition() {
  if (Application::isMobilePlatform() && Input::touchCount() > 0) {
    const Vector2 touch = Input::GetTouch(0).position;
    return Vector3(touch.x, touch.y, 0.f);
  }
  return Input::mousePosition();
}

void KorvEditorController::ObjectInteraction() {
  // Leaving the logic mode ends the selection, which also records its move for undo. This runs
  // every frame in free viewing, where there is usually nothing left to deselect.
  if (editMode != EditMode::logic) {
    ObjectDeselect();
    KeepSelectionPanels();
    return;
  }
  if (Input::GetMouseButtonDown(0)) {
    if (Application::isMobilePlatform()) {
      // The first tap starts the window and later ones do not extend it. When the timer runs out
      // the count returns to 0, so two slow taps never add up to a pick.
      if (tapCount == 0) Invoke(RESET_TAP_COUNT, [this] { ResetTapCount(); }, DOUBLE_TAP_WINDOW);
      for (const Touch& touch : Input::touches())
        if (!EventSystem::current().IsPointerOverGameObject(touch.fingerId)) ++tapCount;
    } else if (!EventSystem::current().IsPointerOverGameObject()) {
      if (tapCount == 0) Invoke(RESET_TAP_COUNT, [this] { ResetTapCount(); }, DOUBLE_TAP_WINDOW);
      ++tapCount;
    }
    // Tested only in a frame with a press, so a pick happens at the second tap itself and not
    // while waiting.
    if (tapCount > 1) PickAtPointer();
  }
  // Looked up after the pick, which may have just changed or ended the selection.
  if (Object* selected = SelectedObject()) MoveSelection(*selected);
  KeepSelectionPanels();
}

void KorvEditorController::PickAtPointer() {
  // A pick closes the double tap, so a third quick tap starts a new one rather than
  // taking back the selection it has just made.
  ResetTapCount();
  // Without this the old timer would still run out and could cut short the window of the next
  // double tap.
  CancelInvoke(RESET_TAP_COUNT);
  MapManager* map = MapManager::Instance;
  const Camera* camera = cam.get();
  RaycastHit hit;
  bool matched = false;
  const Ray ray = camera ? camera->ScreenPointToRay(PointerPosition()) : Ray();
  if (map && camera && Physics::Raycast(ray.origin, ray.direction, hit, PICK_DISTANCE)) {
    // The ray may strike any child part, while the list holds whole objects, so the name of the
    // topmost parent is compared.
    const std::string root = hit.transform ? hit.transform->root().name() : std::string();
    // A copy, so that the loop does not depend on the manager's list staying unchanged while
    // objects are selected.
    const std::vector<Ref<Object>> placed = map->spawnedObjects;
    for (const Ref<Object>& entry : placed) {
      Object* object = entry.get();
      if (!object || object->name != root) continue;
      matched = true;
      // A pick on a placed object while something is selected just ends that selection. Choosing
      // another object takes a further double tap.
      if (selectedObject) {
        ObjectDeselect();
      } else {
        // The starting pose must be noted before any move, because ObjectDeselect compares against
        // it to decide whether there is something to undo.
        SetObjInitials(*object);
        ObjectSelect(*object, true, true, std::nullopt);
      }
    }
  }
  if (!matched) ObjectDeselect();
}

// Gathers what later frames need about the object, such as its path, its parts and its own
// materials, so that they need not search for it again. command can name one point of a path,
// which TransformTarget then moves instead of the object.
void KorvEditorController::ObjectSelect(Object& object, bool canCopy, bool canDelete,
                                        std::optional<std::string> command) {
  EditorSelectedObj selection;
  selection.obj = &object;
  selection.command = std::move(command);
  selection.entitiesPath = object.GetComponent<EntitiesPath>();
  selection.propDistributor = object.GetComponent<PropDistributor>();
  if (transformCopyButton) transformCopyButton->interactable = canCopy;
  if (transformDeleteButton) transformDeleteButton->interactable = canDelete;

  const bool scalable = object.name.find("Scalable") != std::string::npos;
  if (scalable && object.name.find("Cube_Scalable") != std::string::npos && object.transform().childCount() > 0)
    if (Renderer* renderer = object.transform().GetChild(0)->gameObject().GetComponent<Renderer>())
      if (const std::shared_ptr<Material> shared = renderer->sharedMaterial()) {
        // The cube's own copy replaces the one it had, which is freed with it.
        auto own = std::make_shared<Material>(*shared);
        // The shared material may be in use on other cubes. With a copy, the colour, scale and
        // texture chosen here change this cube alone.
        renderer->SetMaterial(own);
        selection.mats = {own};
      }
  selectedObject = std::move(selection);
  // The sliders must take the material's values at once: KeepSelectionPanels writes them back into
  // the material every frame, and stale ones would paint over the cube with the last selection's
  // look.
  if (!selectedObject->mats.empty()) {
    const Material& material = *selectedObject->mats.front();
    const Color colour = material.color();
    if (colorPickRedSlider) colorPickRedSlider->SetValue(colour.r);
    if (colorPickGreenSlider) colorPickGreenSlider->SetValue(colour.g);
    if (colorPickBlueSlider) colorPickBlueSlider->SetValue(colour.b);
    // The slider works at fifty times the material's scale, so 0.5 stands at 25.
    // KeepSelectionPanels divides by 50 again.
    if (textureScaleSlider) textureScaleSlider->SetValue(material.GetFloat("_Scale") * 50.f);
  }
  if (transformTextureButton) transformTextureButton->interactable = scalable;
  // Objects with a path get no outline.
  if (!selectedObject->entitiesPath) ObjectOutline(object, true);
}

void KorvEditorController::ObjectDeselect() {
  if (selectedObject) {
    // An object that was destroyed while selected leaves no undo entry; its selection is simply
    // dropped.
    if (Object* object = selectedObject->obj.get()) {
      const Transform& pose = object->transform();
      if (Differs(pose.position(), initialSelectObjPos) || Differs(pose.eulerAngles(), initialSelectObjRot) ||
          Differs(pose.localScale(), initialSelectObjScale)) {
        UndoAction entry;
        entry.undoType = UndoType::undoObjectTransform;
        // The entry refers to the object by name and not by pointer, so it does not depend on this
        // very object staying alive.
        entry.undoObjId = object->name;
        entry.undoObjCurPos = pose.position();
        entry.undoObjPos = initialSelectObjPos;
        entry.undoObjRot = initialSelectObjRot;
        entry.undoObjScale = initialSelectObjScale;
        entry.undoObjCmd = GetObjectCmd(*object);
        undoList.push_back(std::move(entry));
      }
      ObjectOutline(*object, false);
      // Stops a D-pad direction still held, so that it does not carry over to the next selection.
      transformCommand = Vector3::zero;
    }
    selectedObject.reset();
  }
  // The flag poles drop onto the ground again, wherever it or the flags have moved.
  if (MapManager* map = MapManager::Instance) map->AdjustFlagPoles();
}

// Can be called twice with the same value: an outline is added only where there is none and
// removed only where there is one.
void KorvEditorController::ObjectOutline(Object& object, bool on) {
  Outline* outline = object.GetComponent<Outline>();
  if (on && !outline) {
    outline = object.AddComponent<Outline>();
    outline->outlineColor = OUTLINE_COLOR;
    outline->outlineMode = Outline::Mode::OutlineAndSilhouette;
  } else if (!on && outline) {
    Object::Destroy(outline);
  }
}

// Needs a live selection, as it reads selectedObject without a test. The search begins at the
// second point, so a command that names the first, or names none, moves the object itself.
Transform& KorvEditorController::TransformTarget(Object& selected) const {
  const EntitiesPath* path = selectedObject->entitiesPath.get();
  if (!path || !selectedObject->command) return selected.transform();
  for (size_t i = 1; i < path->pathPoints.size(); ++i)
    if (Object* point = path->pathPoints[i].point.get(); point && point->name == *selectedObject->command)
      return point->transform();
  return selected.transform();
}

void KorvEditorController::MoveSelection(Object& selected) {
  Transform& target = TransformTarget(selected);
  // Its parts follow the object to wherever it is moved.
  if (PropDistributor* props = selectedObject->propDistributor.get()) props->DistributeProp();
  const Camera* camera = cam.get();
  const Vector3 forward = camera ? GroundForward(*camera) : Vector3::zero;
  // The ground direction turned by a quarter: forward (0, 0, 1) gives right (1, 0, 0). A zero
  // forward gives a zero right, so without a camera the stick moves nothing.
  const Vector3 right(forward.z, 0.f, -forward.x);
  const float h = VirtualInput::GetAxis("Horizontal");
  const float v = VirtualInput::GetAxis("Vertical");
  const float speed = EditorRules::StickSpeed(transformPrecision);
  // The stick's speed is per second, hence the frame time. The D-pad below moves by whole steps of
  // transformPrecision instead.
  target.SetPosition(target.position() + (forward * v + right * h) * (speed * Time::deltaTime));

  const Vector3 step = transformCommand * transformPrecision;
  // A zero step is left out: writing angles back unchanged could still move them by a hair.
  if ((commandTimer == 0.f || commandTimer > DPAD_REPEAT_DELAY) && !(step == Vector3::zero)) {
    switch (transformMode) {
      case TransformMode::move: target.SetPosition(target.position() + step); break;
      case TransformMode::rotate: target.SetEulerAngles(target.eulerAngles() + step); break;
      case TransformMode::scale: target.SetLocalScale(target.localScale() + step); break;
    }
  }
  // A press begins with the timer at 0 and gives one step at once. The timer then grows and holds
  // further steps back until it passes DPAD_REPEAT_DELAY, after which a step follows each frame.
  // Letting go sets it back to 0.
  commandTimer = transformCommand == Vector3::zero ? 0.f : commandTimer + Time::deltaTime;
  WriteDpadStatus(target);
}

void KorvEditorController::WriteDpadStatus(const Transform& target) {
  Text* status = dpadStatus.get();
  if (!status) return;
  const Vector3 value = transformMode == TransformMode::move     ? target.position()
                        : transformMode == TransformMode::rotate ? target.eulerAngles()
                                                                 : target.localScale();
  constexpr const char* AXES[] = {"\nx", "\ny", "\nz"};
  // Only axes the D-pad is pressing are written, so after release the last value stays on show.
  // With two axes pressed the later one wins.
  for (int axis = 0; axis < 3; ++axis)
    if (Axis(transformCommand, axis) != 0.f) status->text = NumberText::Fixed(Axis(value, axis), 1) + AXES[axis];
}
