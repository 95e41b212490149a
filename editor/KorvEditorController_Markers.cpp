// The transform status text and the screen markers of team bases, spawn spots and bot path
// points, placed each frame at raw screen pixels on the marker layer.
#include "bots_vehicles/EntitiesPath.h"
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameUtility.h"
#include "world/MapManager.h"

namespace {
constexpr Color CYAN{0.f, 1.f, 1.f, 1.f};
// The map's set-up of the team base buttons inserts this bar at sibling position 1.
constexpr std::string_view INDICATOR = "_indicator_";

// Only x and y are used; the depth that comes with a projected point is dropped.
void Place(RectTransform& marker, Vector3 screenPoint) {
  marker.SetAnchoredPosition(Vector2(screenPoint.x, screenPoint.y));
}

// A scale of 0 is how the markers are hidden here. The objects stay active and are simply shrunk
// to nothing, so the next frame can bring them back.
void Scale(Transform& marker, float scale) { marker.SetLocalScale(Vector3(scale, scale, scale)); }
}  // namespace

// A selected object's pose takes precedence over the camera's. With neither a selection nor the
// logic mode the text is switched off.
void KorvEditorController::WriteTransformStatus() {
  Text* status = transformStatus.get();
  if (!status) return;
  const Object* selected = SelectedObject();
  const bool logic = editMode == EditMode::logic;
  status->gameObject().SetActive(selected || logic);
  if (selected) {
    const Transform& pose = selected->transform();
    status->text = EditorRules::SelectionStatus(pose.position(), pose.eulerAngles(), pose.localScale());
  } else if (logic && cam) {
    const Transform& view = cam->transform();
    status->text = EditorRules::CameraStatus(view.position(), view.eulerAngles());
  }
}

void KorvEditorController::PlaceScreenMarkers() {
  // The three methods below use the map manager without testing it, so they must be reached
  // through this guard.
  if (!MapManager::Instance) return;
  PlaceTeamBaseMarkers();
  PlaceSpawnSpotMarkers();
  PlacePathPointMarkers();
}

// Only the logic mode shows the paths' points.
void KorvEditorController::PlacePathPointMarkers() {
  const bool logic = editMode == EditMode::logic;
  const float scale = logic ? EditorRules::SpawnSpotMarkerScale(Screen::height) : 0.f;
  for (const Ref<EntitiesPath>& path : MapManager::Instance->entitiesPath) {
    if (!path) continue;
    for (const EntitiesPath::PathPoint& record : path->pathPoints) {
      RectTransform* marker = record.buttonRect.get();
      const Object* point = record.point.get();
      // A record may lose its button or its point, and such a record is passed over without
      // stopping the others.
      if (!marker || !point) continue;
      Scale(marker->transform(), scale);
      Place(*marker, logic ? WorldToScreenPoint(point->transform().position()) : Vector3::zero);
    }
  }
}

// Marker i belongs to base i, so the two lists must keep the same order. If their lengths differ,
// the surplus entries are left alone.
void KorvEditorController::PlaceTeamBaseMarkers() {
  const MapManager& map = *MapManager::Instance;
  const bool logic = editMode == EditMode::logic;
  const Object* selected = SelectedObject();
  for (size_t i = 0; i < map.spawnPointsUI.size() && i < map.spawnPoints.size(); ++i) {
    RectTransform* marker = map.spawnPointsUI[i].get();
    const Transform* base = map.spawnPoints[i].get();
    if (!marker || !base) continue;
    Transform& button = marker->transform();
    // The bar is told by its name as well as its position, because child 1 is something else while
    // the bar has not been inserted.
    Transform* indicator = button.childCount() > 1 && button.GetChild(1)->name() == INDICATOR ? button.GetChild(1) : nullptr;
    // Outside the logic mode both button and bar are shrunk to nothing, and the work on angle and
    // colour is skipped.
    if (!logic) {
      Place(*marker, Vector3::zero);
      Scale(button, 0.f);
      if (indicator) Scale(*indicator, 0.f);
      continue;
    }
    Place(*marker, WorldToScreenPoint(base->position()));
    Scale(button, EditorRules::TeamBaseMarkerScale(Screen::height));
    if (!indicator) continue;
    Scale(*indicator, 1.f);
    const Quaternion view = cam ? cam->transform().rotation() : Quaternion::identity;
    // The marker lies flat on the screen, so the base's heading relative to the camera becomes a
    // turn about z alone.
    indicator->SetEulerAngles(Vector3(0.f, 0.f, EditorRules::TeamBaseIndicatorAngle(base->rotation(), view)));
    // The picture sits at child 2 because the inserted bar has pushed it back by one. It turns
    // cyan while its base is the selected object, matched by name.
    if (button.childCount() > 2)
      if (RawImage* flag = button.GetChild(2)->gameObject().GetComponent<RawImage>())
        flag->color = selected && selected->name == base->name() ? CYAN : Color::white;
  }
}

// Spreads the spots in a row across the selected team base. With any other selection, or none,
// they are all hidden.
void KorvEditorController::PlaceSpawnSpotMarkers() {
  const MapManager& map = *MapManager::Instance;
  const Object* selected = SelectedObject();
  const bool base = selected && (selected->name == MapManager::RED_BASE || selected->name == MapManager::BLUE_BASE);
  const int count = static_cast<int>(map.spawnPointsIndividual.size());
  // The row is numbered downwards around the middle: five spots get 2, 1, 0, -1, -2, and four get
  // 1, 0, -1, -2.
  int k = (count - 1) / 2;
  for (const Ref<Image>& spot : map.spawnPointsIndividual) {
    Image* marker = spot.get();
    if (!marker) continue;
    if (!base) {
      Scale(marker->transform(), 0.f);
      continue;
    }
    const Transform& pose = selected->transform();
    // The number is used first and lowered afterwards, so missing markers, skipped above, use up
    // none. The base's width goes into the spacing.
    const float offset = GameUtility::SpawnOffset(k--, pose.localScale().x);
    Scale(marker->transform(), EditorRules::SpawnSpotMarkerScale(Screen::height));
    // The offset runs along the base's own right, so the row turns with the base.
    Place(RectTransform::Of(marker->gameObject()), WorldToScreenPoint(pose.position() + pose.right() * offset));
  }
}
