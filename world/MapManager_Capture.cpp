// The capture rule, once a second of game time on every peer: the soldiers near each flag
// move its fill, the cloth shows and climbs with it, and the local player hears of a
// chosen spawn flag its side has lost.
#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include <cmath>

#include "engine/anim/Cloth.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "world/AmbienceManager.h"
#include "world/CaptureRules.h"
#include "world/MapManager.h"

namespace {
// Puts the nation's flag picture on the flag's material. The enum's value is the index into the
// library's nations, so it is checked against their number first; when something is missing, the
// picture stays as it was.
void ShowNation(MapManager::Flag& flag, NationID nation) {
  const GameLibrary* library = GameLibrary::Instance;
  const auto index = static_cast<size_t>(nation);
  if (!flag.flagMaterial || !library || index >= library->nations.size() || !library->nations[index]) return;
  flag.flagMaterial->SetMainTexture(library->nations[index]->flag);
}
}  // namespace

// For each flag, counts the soldiers that CaptureRules accepts, steps the fill from that count and
// then brings the cloth in line. Without a GameManager, as in the editor, the fill stays put and
// only the cloth is updated.
void MapManager::FillFlags() {
  GameManager* match = GameManager::Instance;
  PlayerControl* local = PlayerControl::Local;
  for (Flag& flag : flags) {
    const Object* object = flag.flagTransform.get();
    if (!object) continue;
    const Vector3 at = object->transform().position();
    if (match) {
      CaptureRules::Count count;
      for (PlayerControl* player : PlayersManager::players.Values()) {
        if (!CaptureRules::Counts(at, player->transform().position(), player->Health())) continue;
        CaptureRules::Add(count, player->team);
        // Judged on the fill before this second's step, for either side.
        if (player == local && CaptureRules::EarnsCaptureScore(flag.flagFill))
          match->AddScoreFeedHistory(player->_playerID, "CAPTURE", CaptureRules::CAPTURE_SCORE);
      }
      for (const NpcControl* bot : NpcManager::npcs.Values())
        if (CaptureRules::Counts(at, bot->transform().position(), bot->health)) CaptureRules::Add(count, bot->team);
      // The old fill is kept so that the log line appears in the step that reaches -1 or +1, and
      // not again each second while the flag stays there.
      const float before = flag.flagFill;
      flag.flagFill = CaptureRules::NextFill(flag.flagFill, count);
      if (std::fabs(flag.flagFill) == 1.f && flag.flagFill != before)
        Log::Info("[MapManager] flag " + object->name + " is held by " + (flag.flagFill < 0.f ? "Red" : "Blue") + ".");
      // When ClothNation names no nation, the cloth keeps the picture it last showed.
      if (const std::optional<NationID> nation = CaptureRules::ClothNation(flag.flagFill)) ShowNation(flag, *nation);
      // A chosen spawn is recognised by its position, so it must equal the flag's own. This
      // follows the step, so a flag lost in this very second already counts.
      if (local && local->GetChoosenSpawnPos() == at && CaptureRules::LostSpawnFlag(flag.flagFill, local->team))
        match->SuggestRespawnPoint();
    }
    UpdateFlagCloth(flag);
  }
}

void MapManager::UpdateFlagCloth(const Flag& flag) const {
  Cloth* cloth = flag.flagCloth.get();
  const Object* object = flag.flagTransform.get();
  if (!cloth || !object) return;
  const Camera* camera = GetActiveCamera();
  const float distance = camera ? Vector3::Distance(camera->transform().position(), object->transform().position())
                                : CaptureRules::NO_CAMERA_DISTANCE;
  const bool near = distance < CaptureRules::CLOTH_DISTANCE;
  cloth->SetEnabled(near);
  // The height is set even for a cloth just switched off, so it already hangs at the right level
  // when the camera comes near; the wind below can wait until then.
  cloth->transform().SetLocalPosition(Vector3(0.f, CaptureRules::ClothHeight(flag.flagFill), 0.f));
  if (!near) return;
  const AmbienceManager* ambience = AmbienceManager::Instance;
  // Without an AmbienceManager the cloth gets the wind of a partly cloudy morning.
  const CaptureRules::Wind wind =
      CaptureRules::WindOf(ambience ? ambience->weatherCondition : WeatherCondition::morningPartlyCloudy);
  cloth->externalAcceleration = wind.externalAcceleration;
  cloth->randomAcceleration = wind.randomAcceleration;
}
