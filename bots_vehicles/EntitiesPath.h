#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"

class Button;
class Image;
class LineRenderer;
class Material;
class Object;
class RectTransform;
class Text;

// A bot path: waypoints that are child objects of the path object, stored in the map as
// the path object's command (the path points text). Where the path object has a line, the
// path draws itself through its points in its team's colour, ending in an arrowhead: in the
// map editor's logic mode, and in a match while the debug console shows the paths.
class EntitiesPath : public Component {
 public:
  // The number of points of a new path; a text may hold any number.
  static constexpr int MAX_POINTS = 6;
  static constexpr std::string_view POINT_NAME = "_Path_Point_";
  // The arrowhead's three corners, scaled by ARROW_SIZE and turned along the last leg.
  static constexpr std::array<Vector3, 3> pointerShape = {Vector3{1.f, 0.f, -1.f}, Vector3{0.f, 0.f, 0.f},
                                                          Vector3{-1.f, 0.f, -1.f}};
  static constexpr float ARROW_SIZE = 3.f;
  // In a match the line thins to this while the local player is deployed.
  static constexpr float DEPLOYED_WIDTH = 0.15f;

  struct PathPoint {
    // The child object named "_Path_Point_" + its index.
    Ref<Object> point;
    // In the map editor only: the point's button on the editor's canvas, with the mark of the
    // first point (child 0) and the point's number (child 1); the editor places it.
    Ref<Image> img;
    Ref<Text> txt;
    Ref<Button> button;
    Ref<RectTransform> buttonRect;
  };

  // The editor's button for each point (template).
  Prefab pointButton;
  // The line's material for "Red" and for "Blue" (template).
  std::array<std::shared_ptr<Material>, 2> teamMats;
  // The path object's line, found at the first set-up; none on a peer that draws nothing.
  Ref<LineRenderer> line;

  std::vector<PathPoint> pathPoints;
  // "Red" or "Blue".
  std::string team = "Red";

  // Replaces the points with those of the text; a text that holds none (or no text) lays
  // out a new path.
  void SetupPoints(std::optional<std::string_view> text, RandomSource& random = Random::Source());
  // The path points text of the points' local positions; empty without points.
  std::string GetPointsData() const;

  std::string_view GetTeam() const { return team; }
  const std::vector<PathPoint>& GetPathPoints() const { return pathPoints; }
  // Shows or hides the line, when the path has one.
  void ToggleLineRenderer(bool shown);

  // The team of a path whose object stands at `position`: that of the nearest team base
  // ("Red" when the base's name says so, else "Blue"); `current` without bases.
  static std::string TeamNearest(Vector3 position, const std::vector<const Object*>& bases, std::string_view current);

  // MAX_POINTS points 20 m apart straight ahead, each moved sideways by a whole number of
  // metres from -10 to 9.
  static std::vector<Vector3> NewPathPoints(RandomSource& random);

  // The line through points given in world space, then the arrowhead: a V whose tip is the
  // last point and whose wings reach back and to each side along the last leg.
  static std::vector<Vector3> LinePositions(const std::vector<Vector3>& points);

  void Update() override;
  void OnDestroy() override;

 private:
  void MakePointButton(PathPoint& record, int index);
  void UpdateTeam();
  void ClearPoints();
};
