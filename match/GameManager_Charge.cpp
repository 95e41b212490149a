// The soldier charge: in loud fighting, many of the local player's team mates running near
// it blow a whistle and charge screaming. Each peer plays it for its own local player.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/PlayersManager.h"
#include "match/SoldierCharge.h"
#include "soldier/PlayerControl.h"

namespace {
// Decides on a timer whether a charge breaks out near the local player, then plays it as a timed
// series of sounds. The check turns bots or players into plain records, lets the party rule pick
// among them, and hands the chosen voices to a routine that whistles, plays the charge sound and
// lets the voices scream in turn. Both halves share solidersChargeCoolDown: the check sets a retry
// time, and the routine replaces it with whole minutes.
constexpr size_t WHISTLE_SOUND = 2;
constexpr size_t CHARGE_SOUND = 3;
constexpr float CHARGE_VOLUME = 0.25f;
// The whistler is one of the soldiers nearest the camera.
constexpr int WHISTLERS = 2;

// The voices of the soldiers who charge, nearest the camera first; none when too few run.
template <class Soldier>
std::vector<Ref<AudioSource>> ChargeParty(const std::vector<Soldier*>& soldiers, const PlayerControl& local) {
  std::vector<SoldierCharge::Soldier> seen;
  for (const Soldier* soldier : soldiers)
    seen.push_back({soldier->team == local.team, soldier->myRigidVel, soldier->transform().position(),
                    soldier->localCamDist});
  std::vector<Ref<AudioSource>> voices;
  // Party answers with indices into `seen`, which are used on `soldiers`, so the loop above must
  // add one record per soldier in the same order.
  for (const size_t i : SoldierCharge::Party(seen, local.transform().position())) voices.push_back(soldiers[i]->vocal);
  return voices;
}

void PlayOn(AudioSource* source, const std::shared_ptr<AudioClip>& clip, float volume) {
  if (source && clip) source->PlayOneShot(clip, volume);
}

std::shared_ptr<AudioClip> OtherSound(size_t index) {
  const GameLibrary* library = GameLibrary::Instance;
  return library && index < library->otherSounds.size() ? library->otherSounds[index] : nullptr;
}
}  // namespace

void GameManager::CheckPotentialCharge() {
  // A fixed step is subtracted instead of the frame time, so the cool-down is right only if calls
  // come CHECK_STEP apart.
  solidersChargeCoolDown -= SoldierCharge::CHECK_STEP;
  if (solidersChargeCoolDown > 0.f || warIntensity < SoldierCharge::MIN_WAR_INTENSITY) return;
  // Set before the search, so an attempt that finds no party also waits before the next one.
  solidersChargeCoolDown = SoldierCharge::RETRY_TIME;
  const PlayerControl* local = PlayerControl::Local;
  if (!local || !GameLibrary::Instance) return;
  std::vector<Ref<AudioSource>> voices;
  // Bots come first: when their number qualifies, the players are not looked at, even if no bot
  // party forms.
  if (SoldierCharge::Considers(NpcManager::npcs.size())) {
    voices = ChargeParty(NpcManager::npcs.Values(), *local);
  } else if (SoldierCharge::Considers(PlayersManager::players.size())) {
    std::vector<PlayerControl*> others = PlayersManager::players.Values();
    std::erase(others, local);
    voices = ChargeParty(others, *local);
  }
  if (!voices.empty()) StartRoutine(BeganSoliderCharge(std::move(voices)));
}

Routine GameManager::BeganSoliderCharge(std::vector<Ref<AudioSource>> voices) {
  Log::Info("[GameManager] CHAARRGE!!");
  solidersChargeCoolDown = 60.f * static_cast<float>(Random::RangeInclusive(SoldierCharge::MIN_COOL_DOWN_MINUTES,
                                                                            SoldierCharge::MAX_COOL_DOWN_MINUTES));
  // Needs at least one voice, which the caller checks. With five voices the index is 0 or 1; with
  // one voice it is 0.
  const Ref<AudioSource> whistler = voices[Random::Range(0, std::min(WHISTLERS, static_cast<int>(voices.size())))];
  PlayOn(whistler.get(), OtherSound(WHISTLE_SOUND), 1.f);
  if (Random::RangeInclusive(0, 1) == 0) {
    co_await Wait(Random::Range(1.5f, 3.f));
    PlayOn(whistler.get(), OtherSound(WHISTLE_SOUND), 1.f);
  }
  co_await Wait(Random::Range(0.5f, 2.f));
  PlayOn(roomToneSound.get(), OtherSound(CHARGE_SOUND), CHARGE_VOLUME);
  for (const Ref<AudioSource>& voice : voices) {
    // Looked up anew for each voice, since a soldier may have gone during the waits; a lost voice
    // is passed over without a pause.
    AudioSource* source = voice.get();
    const GameLibrary* library = GameLibrary::Instance;
    if (!source || !library) continue;
    if (!library->fearScream.empty())
      source->PlayOneShot(library->fearScream[Random::Range(0, static_cast<int>(library->fearScream.size()))], 1.f);
    co_await Wait(Random::Range(1.f, 3.f));
  }
}
