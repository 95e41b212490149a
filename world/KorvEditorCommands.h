#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Camera;
class CanvasGroup;
class EntitiesPath;
class Material;
class Object;
class PropDistributor;

// The map editor's controller as the rest of the game sees it: the object command codec,
// which matches and the dedicated server use without the editor, and the members through
// which the world and the bot paths work inside the editor (its mode, camera, marker layer
// and selection). The editor's own component (editor/KorvEditorController.h) is the one
// kind of KorvEditor there is; the world never links against it, so the operations it calls
// into the editor are virtual.
class KorvEditor : public Component {
 public:
  // The editor's controller while the map editor scene runs; empty in a match and once
  // the editor scene is gone.
  static inline thread_local KorvEditor* Instance = nullptr;

  // Only bot paths ("Path_") and scalable cubes ("Cube_Scalable") carry a command.
  static bool HasCmd(std::string_view name);
  // The command of a placed object: its path's points, then its cube's colour and texture;
  // none for an object that has neither. Defined by the scene side of the codec.
  static std::optional<std::string> GetObjectCmd(const Object& placed);
  // Hands a path its points (and lists the path with the map) or gives a cube its own
  // material with the command's colour and texture. Defined by the scene side of the codec.
  static void SetObjectCmd(Object& placed, std::string_view command);

  // The tool mode: the terrain brush sculpts or paints; in logic objects, flags, team
  // bases and path points are picked and edited; none is free viewing.
  enum class EditMode { none = 0, sculpt = 1, paint = 2, logic = 3 };

  // What is selected for editing.
  struct EditorSelectedObj {
    Ref<Object> obj;
    // A scalable cube's own copy of its material, so that its colour and texture change
    // this cube alone; empty for every other object.
    std::vector<std::shared_ptr<Material>> mats;
    // The picked path point's name ("_Path_Point_" + index) when picked through its button.
    std::optional<std::string> command;
    Ref<EntitiesPath> entitiesPath;
    Ref<PropDistributor> propDistributor;
  };

  EditMode editMode = EditMode::none;
  Ref<Camera> cam;
  // The editor camera's angles in degrees: x the yaw, y the pitch.
  Vector2 camRot;
  // The marker layer; path point buttons are made under its parent.
  Ref<CanvasGroup> screenCanvas;

  // The selection, or none; a selection whose object was destroyed elsewhere is still
  // returned, with an empty `obj`.
  const EditorSelectedObj* GetSelectedObject() const { return selectedObject ? &*selectedObject : nullptr; }
  // Keeps the object's position, Euler angles and local scale as the baseline against which
  // the next deselection records an undo entry.
  void SetObjInitials(const Object& object);
  // Makes the object the selection, without ending the one before; the copy and delete
  // buttons follow the flags. `command` names a picked path point.
  virtual void ObjectSelect(Object& object, bool canCopy, bool canDelete, std::optional<std::string> command) = 0;
  // After every push of the terrain's mesh: the terrain takes its place and scale from the
  // editor's environment sliders and the flag poles are grounded again.
  virtual void OnTerrainUpdated() = 0;

 protected:
  KorvEditor() = default;

  Vector3 initialSelectObjPos;
  Vector3 initialSelectObjRot;
  Vector3 initialSelectObjScale;
  std::optional<EditorSelectedObj> selectedObject;
};
