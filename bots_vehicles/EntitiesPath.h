#pragma once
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
class Object;
class RectTransform;
class Text;

// A bot path: waypoints that are child objects of the path object, stored in the map as
// the path object's command (the path points text).
class EntitiesPath : public Component {
 public:
  // The number of points of a new path; a text may hold any number.
  static constexpr int MAX_POINTS = 6;
  static constexpr std::string_view POINT_NAME = "_Path_Point_";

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

  // The team of a path whose object stands at `position`: that of the nearest team base
  // ("Red" when the base's name says so, else "Blue"); `current` without bases.
  static std::string TeamNearest(Vector3 position, const std::vector<const Object*>& bases, std::string_view current);

  // MAX_POINTS points 20 m apart straight ahead, each moved sideways by a whole number of
  // metres from -10 to 9.
  static std::vector<Vector3> NewPathPoints(RandomSource& random);

  void OnDestroy() override;

 private:
  void MakePointButton(PathPoint& record, int index);
  void UpdateTeam();
  void ClearPoints();
};
