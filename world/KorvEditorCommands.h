#pragma once
#include <optional>
#include <string>
#include <string_view>

class Object;

// The object command codec, static on the editor's controller. The match and the dedicated
// server place paths and cubes from map lines without the editor, so these members are
// declared here, in the world, and only these.
class KorvEditor {
 public:
  // The editor's controller while the map editor scene runs; empty in a match.
  static inline thread_local KorvEditor* Instance = nullptr;

  // Only bot paths ("Path_") and scalable cubes ("Cube_Scalable") carry a command.
  static bool HasCmd(std::string_view name);
  // The command of a placed object: its path's points, then its cube's colour and texture;
  // none for an object that has neither. Defined by the scene side of the codec.
  static std::optional<std::string> GetObjectCmd(const Object& placed);
  // Hands a path its points (and lists the path with the map) or gives a cube its own
  // material with the command's colour and texture. Defined by the scene side of the codec.
  static void SetObjectCmd(Object& placed, std::string_view command);
};
