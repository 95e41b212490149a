// The local player's deploy screen: the deploy bar with its button, the spawn marker and
// the killed-by line; the spawn point suggestion and the deploy request.
#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "match/ScoreBoard.h"
#include "match/SpawnData.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "world/MapManager.h"

namespace {
constexpr float MARKER_FOLLOW_RATE = 30.f;
constexpr float MARKER_FADE_RATE = 2.f;
constexpr float MARKER_ALPHA = 0.9f;
constexpr float POINTER_LIFT = 15.f;
constexpr int POINTER_CHILD = 0;
constexpr int IMAGE_CHILD = 2;
constexpr int LABEL_CHILD = 1;
constexpr int JOKE_DRAWS = 100;

// Gives null past the last child, so callers can skip a part the layout lacks. The index must not
// be negative.
Transform* Child(Transform& parent, int index) { return index < parent.childCount() ? parent.GetChild(index) : nullptr; }

// A spawn position of exactly zero stands for no deployment under way.
bool Deploying(const PlayerControl& local) { return local.GetSpawnPos() != Vector3::zero; }
}  // namespace

// Finds the parts by their place among the marker's children, so reordering those in the layout
// breaks the marker. A part that is not found is skipped by UpdateSpawnMarker.
void GameManager::FindSpawnMarkerParts() {
  RectTransform* marker = spawnPointIndicator.get();
  if (!marker) return;
  Transform& root = marker->transform();
  spawnMarkerGroup_ = marker->GetComponent<CanvasGroup>();
  if (Transform* pointer = Child(root, POINTER_CHILD)) spawnMarkerPointer_ = pointer->gameObject().GetComponent<RectTransform>();
  spawnMarkerImage_ = Child(root, IMAGE_CHILD);
}

void GameManager::LocalPlayerRespawn(PlayerControl& local) {
  // Unscaled time keeps the fades running at the same speed when the game's time is slowed or
  // stopped.
  const float realStep = Time::unscaledDeltaTime;
  if (CanvasGroup* bar = bottomBanner.get()) {
    const GameLibrary* library = GameLibrary::Instance;
    // The bar shows only to a player who is on a team, not ready and not yet deploying, with the
    // waiting time over and neither result, score board nor free camera in the way.
    const bool wanted = !local.ready && !showResult && local.team != "Lobby" && !Deploying(local) &&
                        !(scoreBoard && scoreBoard->showScores) && waitTimer == 0.f &&
                        !(library && library->IsFreeFlyCamera());
    bar->alpha = Mathf::MoveTowards(bar->alpha, wanted ? 1.f : 0.f, RespawnRules::DEPLOY_BAR_SPEED * realStep);
    // The object is switched only when its state has to change, and it stays active until the fade
    // has reached zero.
    if (bar->gameObject().activeSelf() != (bar->alpha > 0.f)) bar->gameObject().SetActive(bar->alpha > 0.f);
  }
  if (Image* fill = respawnButtStats.get()) fill->SetFillAmount(RespawnRules::DeployFill(local.respawnTimer));
  UpdateSpawnMarker(local);
  UpdateKilledBy(local);
}

void GameManager::UpdateSpawnMarker(const PlayerControl& local) {
  RectTransform* marker = spawnPointIndicator.get();
  if (!marker) return;
  CanvasGroup* group = spawnMarkerGroup_.get();
  const Vector3 chosen = local.GetChoosenSpawnPos();
  // Zero means that no point is chosen. The marker goes at once, and its alpha is reset so that it
  // fades in from nothing next time.
  if (chosen == Vector3::zero) {
    if (marker->gameObject().activeSelf()) marker->gameObject().SetActive(false);
    if (group) group->alpha = 0.f;
    return;
  }
  if (!marker->gameObject().activeSelf()) {
    marker->gameObject().SetActive(true);
    // Over the base and flag buttons that share its layer.
    marker->transform().SetAsLastSibling();
  }
  const float realStep = Time::unscaledDeltaTime;
  const MapManager* map = MapManager::Instance;
  if (map) {
    const Vector3 screen = map->WorldToScreenPoint(chosen);
    // The share of the remaining distance covered this frame: at 60 frames a second it is 0.5. A
    // step of 0.05 seconds would give 1.5, so it is held at 1 to keep the marker from
    // overshooting.
    const float follow = std::min(MARKER_FOLLOW_RATE * realStep, 1.f);
    marker->SetAnchoredPosition(Vector2::Lerp(marker->anchoredPosition(), Vector2(screen.x, screen.y), follow));
  }
  if (group)
    group->alpha = Mathf::MoveTowards(group->alpha, Deploying(local) ? 0.f : MARKER_ALPHA, MARKER_FADE_RATE * realStep);
  // The pointer's lift and the image's size share one pulse, so they move together. Without a map
  // the pulse is 0 and the image shrinks to nothing.
  const float pulse = map ? map->GetPingPong() : 0.f;
  if (RectTransform* pointer = spawnMarkerPointer_.get()) pointer->SetAnchoredPosition(Vector2(0.f, POINTER_LIFT * pulse));
  if (Transform* image = spawnMarkerImage_.get()) image->SetLocalScale(Vector3::one * pulse);
  marker->transform().SetLocalScale(Vector3::one * RespawnRules::SpawnMarkerScale(Screen::height));
}

// Tells the killer by the attacker's object name. Player is tested before NPC, so a name holding
// both counts as a player; any other name is an accident.
void GameManager::UpdateKilledBy(const PlayerControl& local) {
  Text* line = killStats.get();
  if (!line) return;
  const Object* attacker = local.GetGotHitFrom();
  if (!attacker) {
    line->text.clear();
  } else if (StringUtil::Contains(attacker->name, "Player")) {
    // A killer who has left keeps the line it had.
    if (const PlayerControl* killer = PlayersManager::GetPlayer(attacker->name)) line->text = "KILLED BY\n" + killer->_playerID;
  } else if (StringUtil::Contains(attacker->name, "NPC")) {
    line->text = "KILLED BY\nBOT";
  } else {
    line->text = "KILLED BY\nACCIDENT";
  }
}

void GameManager::SuggestRespawnPoint() {
  PlayerControl* local = PlayerControl::Local;
  if (!local) return;
  if (PlayerHUD* hud = local->GetPlayerHud()) hud->SetBlackScreen(0.f);
  MapManager* map = MapManager::Instance;
  if (!map) return;
  map->CalculatePlayBounds();

  // Stays zero if neither a flag nor a base is found, and the choice made earlier is then kept.
  Vector3 position;
  Vector3 angles;
  bool taken = false;
  // Outside conquest, and for tankers in any match, the flags are left out and the team's base is
  // suggested.
  if (matchType == MatchType::conquest && local->myClass != ClassRole::tanker) {
    const std::vector<const MapManager::Flag*> held = map->FlagsHeldBy(local->team);
    if (!held.empty()) {
      // The upper bound is left out of the draw, so three held flags give an index from 0 to 2.
      // The list must not be empty here.
      const Transform& flag = held[Random::Range(0, static_cast<int>(held.size()))]->flagTransform->transform();
      position = flag.position();
      angles = flag.eulerAngles();
      taken = true;
    }
  }
  if (!taken) {
    // Spawn point 0 is the red base; every other team name gets 1.
    const size_t side = local->team == MapManager::RED_BASE ? 0 : 1;
    if (const Transform* base = side < map->spawnPoints.size() ? map->spawnPoints[side].get() : nullptr) {
      position = base->position();
      angles = base->eulerAngles();
    }
  }
  if (position != Vector3::zero) local->SetChoosenSpawnPos(position, angles);
}

// Sends the deploy request for the chosen point once the respawn timer has run out. An unusable
// choice is replaced by a suggestion and nothing is sent, so the player has to ask again.
void GameManager::RespawnPlayer() {
  PlayerControl* local = PlayerControl::Local;
  if (!local || local->respawnTimer > 0.f) return;
  const MapManager* map = MapManager::Instance;
  Vector3 point = local->GetChoosenSpawnPos();
  Vector3 angles = local->GetChoosenSpawnRot();
  // Tankers come in tanks, which do not deploy at flags.
  const bool tanker = local->myClass == ClassRole::tanker;
  if ((map && tanker && !map->flags.empty() && map->FlagAt(point)) || point == Vector3::zero) {
    SuggestRespawnPoint();
    return;
  }
  if (map)
    for (size_t side = 0; side < map->spawnPoints.size(); ++side) {
      const Transform* base = map->spawnPoints[side].get();
      // Exact equality tells a chosen base from a flag. A base is swapped for one of its spawn
      // positions and takes the base's angles, while a flag keeps its own point.
      if (!base || point != base->position()) continue;
      point = GameUtility::GetSpawnPointPos(static_cast<int>(side), Random::Source());
      angles = base->eulerAngles();
    }
  // Spreads players who chose the same point by up to the jitter distance either way along x and
  // z. It comes before the ray cast, so that the height is taken at the final spot.
  point.x += RespawnRules::DEPLOY_JITTER * Random::Range(-1.f, 1.f);
  point.z += RespawnRules::DEPLOY_JITTER * Random::Range(-1.f, 1.f);
  RaycastHit hit;
  // The ray starts one unit up, so that ground slightly above the point is still found, and the
  // player is set 0.1 above the hit. With no hit the point keeps its height.
  if (Physics::Raycast(point + Vector3::up, Vector3::down, hit)) point = hit.point + Vector3::up * 0.1f;
  local->SendCommand(&PlayerControl::CmdRespawn, SpawnData::Write(point, angles), uint32_t{tanker ? 1u : 0u});
  // Disabled right after sending, so that a second press does not repeat the request.
  SetDeployButton(false, "...");
}

void GameManager::SetDeployButton(bool interactable, std::optional<std::string_view> label) {
  const Image* fill = respawnButtStats.get();
  // The button is reached through its fill image, which must be its direct child; without either
  // one nothing changes.
  Transform* buttonObject = fill ? fill->transform().parent() : nullptr;
  if (!buttonObject) return;
  if (Button* button = buttonObject->gameObject().GetComponent<Button>()) button->interactable = interactable;
  Transform* labelObject = Child(*buttonObject, LABEL_CHILD);
  Text* text = labelObject ? labelObject->gameObject().GetComponent<Text>() : nullptr;
  if (!text) return;
  // A label is drawn only when the caller gives none, from 0 to 99, so a fixed label uses up no
  // random number.
  text->text = label ? std::string(*label) : std::string(RespawnRules::DeployLabel(Random::Range(0, JOKE_DRAWS)));
}
