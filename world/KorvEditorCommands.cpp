#include "world/KorvEditorCommands.h"

#include "world/ObjectCommand.h"

bool KorvEditor::HasCmd(std::string_view name) {
  return ObjectCommand::IsPath(name) || ObjectCommand::IsScalableCube(name);
}
