#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

// A cube's main texture: a name looked up among the editor's object textures (never a
// file), and the material's "_Scale".
struct CubeTexture {
  std::string name;
  float scale = 1.f;
  bool operator==(const CubeTexture&) const = default;
};

// What a scalable cube's material holds when its command is written.
struct CubeLook {
  Color color = Color::white;
  std::optional<CubeTexture> texture;
};

// What a command changes on a cube; an absent part leaves the material as it is.
struct CubeLookUpdate {
  std::optional<Color> color;
  std::optional<CubeTexture> texture;
};

// The text of the object command field, over plain values. A command is a chain of
// blocks, each a key, "{", a value and "}", with nothing between them and never a ":".
// The scene side (the path component, the cube's material) reads and writes through it.
struct ObjectCommand {
  static constexpr std::string_view PATH = "Path_";
  static constexpr std::string_view SCALABLE_CUBE = "Cube_Scalable";

  static bool IsPath(std::string_view name);
  static bool IsScalableCube(std::string_view name);

  // "point_" + i + "{" + the point's local position with two decimals + "}" for each point.
  static std::string PathPointsText(const std::vector<Vector3>& points);
  // The points in text order; the labels and their numbers play no part. Empty when the
  // text holds no point, and the path then lays out a new one.
  static std::vector<Vector3> ReadPathPoints(std::string_view text);

  // "color{r,g,b,a}" with two decimals each, then "texture{name,scale}" when textured.
  static std::string CubeText(const CubeLook& look);
  // None when the command holds no "{": it says nothing to a cube, which then keeps its
  // shared material. Unknown keys (a path's points) are ignored; the last block of a key wins.
  static std::optional<CubeLookUpdate> ReadCube(std::string_view command);

  // A placed object's command from its parts: the path's points when it is a path with a
  // path component, then the cube's look when it is a cube with a renderer; none when
  // neither applies.
  static std::optional<std::string> Compose(std::string_view name,
                                            const std::optional<std::vector<Vector3>>& pathPoints,
                                            const std::optional<CubeLook>& cube);
};
