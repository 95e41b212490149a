/*
 * Keeps a list of markers and redraws them around the local player. Registration adds a marker to
 * the list under its target's name, and removal finds it by that name again. Update handles the
 * scale button and turns the map every frame, while the costlier Refresh moves and colours the
 * markers only when its timer runs out. Both the terrain picture and the markers get their
 * positions from WorldToCanvasPosition, so they share one mapScale and stay aligned.
 */
#include "match/Minimap.h"

#include <algorithm>
#include <cmath>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "frontend/GameSettings.h"
#include "match/MinimapObject.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "world/FlagUI.h"
#include "world/TerrainManager.h"

namespace {
constexpr float SMALL_SCALE_STEP_UNTIL = 3.f;
const Color SPOTTED{1.f, 0.f, 0.f, 1.f};
const Color UNSEEN{1.f, 0.5f, 0.25f, 1.f};
const Color SPOTTED_VIEW{1.f, 0.f, 0.f, 0.2f};
const Color UNSEEN_VIEW{1.f, 1.f, 1.f, 0.2f};
const Color UNKNOWN_MARKER{0.5f, 0.5f, 0.5f, 0.8f};
constexpr float TEAM_MATE_ALPHA = 0.8f;
// An enemy's marker is a little fainter than its overhead label.
constexpr float LABEL_ALPHA_DIVISOR = 1.2f;

void Place(Transform& marker, Vector2 position) { RectTransform::Of(marker.gameObject()).SetAnchoredPosition(position); }

// A missing label counts as fully transparent, so an enemy without one is hidden on the map rather
// than revealed.
float LabelAlpha(const CanvasGroup* label) { return label ? label->alpha : 0.f; }

Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }
}  // namespace

// Presses run 1, 2, 3, 4, 7, 10 and back to 1, since 10 + 3 = 13 is past the limit of 12.
float Minimap::NextScale(float scale) {
  const float next = scale + (scale <= SMALL_SCALE_STEP_UNTIL ? 1.f : 3.f);
  return next > MAX_SCALE ? 1.f : next;
}

// The finite test comes first because clamping a NaN gives the NaN back, and it would then spread
// into every map position. An infinite value also becomes 1, not 12.
float Minimap::StoredScale(float stored) { return std::isfinite(stored) ? std::clamp(stored, 1.f, MAX_SCALE) : 1.f; }

// The difference is origin minus target, so callers negate the result to place the target. At
// mapScale 1 a target 40 m further along x gives -20 here and is drawn at +20.
Vector2 Minimap::WorldToCanvasPosition(const Transform* origin, const Transform* target, bool border) const {
  if (!origin || !target) return Vector2::zero;
  const Vector3 from = origin->position(), to = target->position();
  Vector2 d((from.x - to.x) / (2.f * mapScale), (from.z - to.z) / (2.f * mapScale));
  // Comparing squared lengths avoids a root for targets inside the ring. The ring stands for 100 m
  // at mapScale 1 and 1200 m at 12.
  if (border && d.sqrMagnitude() > BORDER * BORDER) d = d.normalized() * BORDER;
  return d;
}

void Minimap::Start() {
  mapFlags.clear();
  uiEnemies.clear();
  if (GameSettings::MapScale.Stored()) mapScale = StoredScale(GameSettings::MapScale.Read());
}

// If several listed players or bots share the name, the last one found is used. A target in
// neither registry still gets a marker, which Refresh paints grey unless it is a flag.
void Minimap::RegisterOnMap(Transform& target) {
  const std::string& name = target.gameObject().name;
  PlayerControl* player = nullptr;
  for (PlayerControl* listed : PlayersManager::players.Values())
    if (listed->gameObject().name == name) player = listed;
  NpcControl* bot = nullptr;
  for (NpcControl* listed : NpcManager::npcs.Values())
    if (listed->gameObject().name == name) bot = listed;
  CreateMapObject(uiPrefab, target, player, bot);
}

// Returns null and lists nothing when the template is not valid, cannot be instantiated or carries
// no MinimapObject.
MinimapObject* Minimap::CreateMapObject(const Prefab& marker, Transform& target, PlayerControl* player,
                                        NpcControl* bot) {
  Object* copy = marker.valid() ? Object::Instantiate(marker.name, enemiesParent.get()) : nullptr;
  auto* object = copy ? copy->GetComponent<MinimapObject>() : nullptr;
  if (!object) return nullptr;
  // UnregisterOnMap compares this name with the target's, so the two must stay equal for the
  // marker to be removed.
  copy->name = target.gameObject().name;
  object->targetTransform = &target;
  if (player) object->thePlayer = player;
  if (bot) object->theNpc = bot;
  uiEnemies.emplace_back(object);
  // A flag marker moves under its own parent and joins mapFlags as well, but stays in uiEnemies,
  // because Refresh places only what is listed there.
  if (FlagUI* flag = object->myFlag.get()) {
    copy->transform().SetParent(flagsParent.get(), false);
    mapFlags.emplace_back(flag);
  }
  return object;
}

void Minimap::UnregisterOnMap(const Transform& target) {
  const std::string& name = target.gameObject().name;
  // Every marker with the name goes, so duplicates are removed together. Entries whose marker no
  // longer exists are left in the list, and Refresh skips them.
  std::erase_if(uiEnemies, [&](const Ref<MinimapObject>& marker) {
    if (!marker || marker->gameObject().name != name) return false;
    Object::Destroy(&marker->gameObject());
    return true;
  });
}

void Minimap::Update() {
  PlayerControl* local = PlayerControl::Local;
  const PlayerHUD* hud = local ? local->GetPlayerHud() : nullptr;
  // While the player is typing, an M belongs to the text and must not change the scale.
  if (local && !(hud && hud->isTyping) && VirtualInput::GetButtonDown("M")) {
    mapScale = NextScale(mapScale);
    GameSettings::MapScale.Write(mapScale);
  }
  // Unscaled time keeps the refresh rate steady when game time is slowed or stopped. The timer
  // also runs down without a local player, so the first refresh does not wait once one appears.
  refreshTimer -= Time::unscaledDeltaTime;
  // Nobody reads a dedicated server's map.
  if (!local || Application::isDedicatedServer()) return;
  if (refreshTimer < 0.f) {
    refreshTimer = REFRESH_TIME;
    Refresh(*local);
  }
  // Turning happens every frame so that it looks smooth between the five refreshes a second.
  const float yaw = local->transform().eulerAngles().y;
  // Both angles are written each time, so switching northern also sets the other one back to zero.
  if (Transform* map = rectMap.get()) map->SetLocalEulerAngles({0.f, 0.f, northern ? yaw : 0.f});
  if (Image* arrow = rectPlayer.get()) arrow->transform().SetLocalEulerAngles({0.f, 0.f, northern ? 0.f : -yaw});
}

void Minimap::Refresh(const PlayerControl& local) {
  const Transform& me = local.transform();
  if (RawImage* picture = mapTexture.get(); picture && TerrainManager::Instance) {
    const Transform& ground = TerrainManager::Instance->TerrainTransform();
    // No border here: the picture has to slide past the ring, or the ground would stop moving
    // under the markers.
    Place(picture->transform(), -WorldToCanvasPosition(&me, &ground, false));
    // The picture shrinks by the same factor as the distances: a ground scale of 1000 at mapScale
    // 2 gives 250.
    picture->transform().SetLocalScale(Vector3::one * (ground.localScale().x / (2.f * mapScale)));
  }
  if (uiEnemies.empty()) return;
  const bool spotted = local.exposeTimer > 0.f;
  if (Image* arrow = rectPlayer.get()) arrow->color = spotted ? SPOTTED : UNSEEN;
  if (Image* view = playerView.get()) view->color = spotted ? SPOTTED_VIEW : UNSEEN_VIEW;
  for (const Ref<MinimapObject>& listed : uiEnemies) {
    MinimapObject* marker = listed.get();
    const Transform* target = marker ? marker->targetTransform.get() : nullptr;
    if (!target) continue;
    Place(marker->transform(), -WorldToCanvasPosition(&me, target, true));
    // Flags get a fixed world rotation and so stay upright while the map turns. Other markers turn
    // within the map by their target's heading, negated as for the player's arrow.
    if (marker->myFlag)
      marker->transform().SetRotation(Quaternion::identity);
    else
      marker->transform().SetLocalEulerAngles({0.f, 0.f, -target->localEulerAngles().y});
    Image* image = marker->myImage.get();
    if (!image) continue;
    if (const PlayerControl* player = marker->thePlayer.get()) {
      const PlayerHUD* label = player->GetPlayerHud();
      const Color color = label && label->playerLabelImg ? label->playerLabelImg->color : image->color;
      // A player who is not ready is invisible whatever the team. A team mate has a fixed 0.8, and
      // an enemy follows its label: a full label gives 1 / 1.2, about 0.83, and a faded one gives
      // 0.
      const float alpha = !player->ready              ? 0.f
                          : player->team == local.team ? TEAM_MATE_ALPHA
                                                       : LabelAlpha(label ? label->playerLabel.get() : nullptr) /
                                                             LABEL_ALPHA_DIVISOR;
      image->color = WithAlpha(color, alpha);
    } else if (const NpcControl* bot = marker->theNpc.get()) {
      const Color color = bot->labelImg ? bot->labelImg->color : image->color;
      const float alpha =
          bot->team == local.team ? TEAM_MATE_ALPHA : LabelAlpha(bot->playerLabel.get()) / LABEL_ALPHA_DIVISOR;
      image->color = WithAlpha(color, alpha);
    } else if (!marker->myFlag) {
      // Flags are left out of this case, so Refresh never changes the colour of their image.
      image->color = UNKNOWN_MARKER;
    }
  }
}
