/*
 * Answers whether an object's name carries a command by asking ObjectCommand, and copies an
 * object's pose into the fields that hold the baseline.
 */
#include "world/KorvEditorCommands.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "world/ObjectCommand.h"

bool KorvEditor::HasCmd(std::string_view name) {
  return ObjectCommand::IsPath(name) || ObjectCommand::IsScalableCube(name);
}

void KorvEditor::SetObjInitials(const Object& object) {
  const Transform& pose = object.transform();
  initialSelectObjPos = pose.position();
  initialSelectObjRot = pose.eulerAngles();
  initialSelectObjScale = pose.localScale();
}
