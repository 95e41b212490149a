/*
 * Lays out a bot path as child objects, one for each point, and draws it as a line with an
 * arrowhead. SetupPoints destroys the old points, reads positions from the map text or makes new
 * ones, creates the children and picks the team; GetPointsData turns the children back into text.
 * While the component is enabled, Update rebuilds the line from where the children stand now. The
 * editor also gets a button for each point, outside the path's own hierarchy, so ClearPoints has
 * to destroy buttons as well as points.
 */
#include "bots_vehicles/EntitiesPath.h"

#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "world/KorvEditorCommands.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"
#include "world/ObjectCommand.h"

namespace {
constexpr float POINT_SPACING = 20.f;
// The end is exclusive for whole numbers, so the largest sideways shift is 9.
constexpr int SIDE_OFFSET_MIN = -10;
constexpr int SIDE_OFFSET_END = 10;
}  // namespace

void EntitiesPath::SetupPoints(std::optional<std::string_view> text, RandomSource& random) {
  if (!line) line = GetComponent<LineRenderer>();
  ClearPoints();
  std::vector<Vector3> positions;
  if (text) positions = ObjectCommand::ReadPathPoints(*text);
  if (positions.empty()) positions = NewPathPoints(random);

  // ClearPoints destroys the objects but leaves their records, so it has to run before the list is
  // emptied here.
  pathPoints.clear();
  pathPoints.reserve(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Object* point = Object::Create(std::string(POINT_NAME) + std::to_string(i));
    // Positions are local to the path object, so moving or turning it carries the whole path
    // along.
    point->transform().SetParent(&transform(), false);
    point->transform().SetLocalPosition(positions[i]);
    pathPoints.push_back(PathPoint{point});
    // The record must already hold its point, because the button's click handler takes the point's
    // name from it.
    if (KorvEditor::Instance) MakePointButton(pathPoints.back(), static_cast<int>(i));
  }
  UpdateTeam();
  // In a match a path is only the bots' plan: nothing of it shows or runs a frame.
  if (GameManager::Instance) {
    ToggleLineRenderer(false);
    SetEnabled(false);
  }
}

void EntitiesPath::ToggleLineRenderer(bool shown) {
  if (LineRenderer* drawn = line.get()) drawn->SetEnabled(shown);
}

// Returns the given points plus three for the arrowhead. For (0,0,0) and (0,0,20) the leg points
// forward, so the corners added are (3,0,17), (0,0,20) and (-3,0,17): the line goes out to one
// wing, back to the tip and on to the other. An empty list stays empty.
std::vector<Vector3> EntitiesPath::LinePositions(const std::vector<Vector3>& points) {
  std::vector<Vector3> positions = points;
  if (points.empty()) return positions;
  const Vector3 last = points.back();
  const Vector3 before = points.size() > 1 ? points[points.size() - 2] : last;
  const Vector3 leg = last - before;
  // A single point, or two last points in the same place, gives a leg without direction; the
  // arrowhead then keeps its unturned shape.
  const Quaternion turn =
      leg.magnitude() < 1e-5f ? Quaternion::identity : Quaternion::FromToRotation(Vector3::forward, leg.normalized());
  for (const Vector3& corner : pointerShape) positions.push_back(last + turn * (corner * ARROW_SIZE));
  return positions;
}

void EntitiesPath::Update() {
  LineRenderer* drawn = line.get();
  if (!drawn || pathPoints.empty()) return;
  if (GameManager::Instance) {
    const PlayerControl* local = PlayerControl::Local;
    drawn->SetWidthMultiplier(local && local->ready ? DEPLOYED_WIDTH : 1.f);
  }
  const KorvEditor* editor = KorvEditor::Instance;
  if (editor) drawn->SetEnabled(editor->editMode == KorvEditor::EditMode::logic);
  // A hidden line ends the frame here, so outside logic mode the editor does not refresh the team
  // either.
  if (!drawn->enabled()) return;

  std::vector<Vector3> points;
  for (const PathPoint& record : pathPoints)
    if (const Object* point = record.point.get()) points.push_back(point->transform().position());
  // The line lies in the path object's own space.
  std::vector<Vector3> positions = LinePositions(points);
  // The arrowhead was built in world space, so the path object's scale does not change its size.
  for (Vector3& position : positions) position = transform().InverseTransformPoint(position);
  drawn->SetPositions(std::move(positions));
  // A path moved across the map in the editor takes the nearer base's team and colour at once.
  if (editor) UpdateTeam();
}

// Squared distances are enough to compare: bases 30 and 40 away give 900 and 1600, and the first
// wins. At equal distance the earlier base in the list keeps its place.
std::string EntitiesPath::TeamNearest(Vector3 position, const std::vector<const Object*>& bases,
                                      std::string_view current) {
  const Object* nearest = nullptr;
  float best = 0.f;
  for (const Object* base : bases) {
    if (!base) continue;
    const float sqr = (base->transform().position() - position).sqrMagnitude();
    if (!nearest || sqr < best) {
      nearest = base;
      best = sqr;
    }
  }
  if (!nearest) return std::string(current);
  return StringUtil::Contains(nearest->name, MapManager::RED_BASE) ? "Red" : "Blue";
}

void EntitiesPath::UpdateTeam() {
  if (const MapManager* map = MapManager::Instance) {
    std::vector<const Object*> bases;
    for (const Ref<Transform>& base : map->spawnPoints)
      if (base) bases.push_back(&base->gameObject());
    team = TeamNearest(transform().position(), bases, team);
  }
  // Runs without a map manager too, so the line gets the material of the team it already had. Any
  // team but "Red" takes the second material.
  if (LineRenderer* drawn = line.get()) drawn->SetSharedMaterial(teamMats[team == "Red" ? 0 : 1]);
}

std::string EntitiesPath::GetPointsData() const {
  std::vector<Vector3> positions;
  // Destroyed points are left out, so the points after them move up one index when the text is
  // read again.
  for (const PathPoint& record : pathPoints)
    if (const Object* point = record.point.get()) positions.push_back(point->transform().localPosition());
  return ObjectCommand::PathPointsText(positions);
}

std::vector<Vector3> EntitiesPath::NewPathPoints(RandomSource& random) {
  std::vector<Vector3> points;
  // With six points the forward distances are 0, 20, 40, 60, 80 and 100; the first point is
  // shifted sideways like the rest.
  for (int i = 0; i < MAX_POINTS; ++i)
    points.emplace_back(static_cast<float>(random.Range(SIDE_OFFSET_MIN, SIDE_OFFSET_END)), 0.f, POINT_SPACING * i);
  return points;
}

// Clicked in the editor's logic mode, it selects the path with this point.
void EntitiesPath::MakePointButton(PathPoint& record, int index) {
  const KorvEditor* editor = KorvEditor::Instance;
  // On the editor's marker layer, with the team bases' and spawn spots' markers.
  const CanvasGroup* canvas = editor->screenCanvas.get();
  Transform* parent = canvas ? &canvas->transform() : nullptr;
  Object* made = parent && pointButton.valid() ? Object::Instantiate(pointButton.name, parent) : nullptr;
  // Without a canvas or a valid template the record keeps empty button references, which
  // ClearPoints skips.
  if (!made) return;
  Transform& button = made->transform();
  record.button = made->GetComponent<Button>();
  record.buttonRect = made->GetComponent<RectTransform>();
  if (button.childCount() > 1) {
    record.img = button.GetChild(0)->gameObject().GetComponent<Image>();
    record.txt = button.GetChild(1)->gameObject().GetComponent<Text>();
  }
  if (Image* first = record.img.get()) first->gameObject().SetActive(index == 0);
  if (Text* number = record.txt.get()) number->text = std::to_string(index + 1);
  Button* pressed = record.button.get();
  if (!pressed) return;
  // The handler keeps a copy of the name rather than a reference to the record, which lives in a
  // vector that SetupPoints empties and refills.
  const std::string pointName = record.point ? record.point->name : std::string();
  pressed->onClick.AddListener([this, pointName] {
    KorvEditor* open = KorvEditor::Instance;
    if (!open || open->editMode != KorvEditor::EditMode::logic) return;
    open->SetObjInitials(gameObject());
    open->ObjectSelect(gameObject(), true, true, pointName);
  });
}

void EntitiesPath::ClearPoints() {
  for (const PathPoint& record : pathPoints) {
    if (Object* point = record.point.get()) Object::Destroy(point);
    if (Button* button = record.button.get()) Object::Destroy(&button->gameObject());
  }
}

// The buttons hang under the editor's canvas, not under the path object, and their handlers hold a
// pointer to this component, so they are destroyed with it.
void EntitiesPath::OnDestroy() { ClearPoints(); }
