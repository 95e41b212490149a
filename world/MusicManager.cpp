/*
 * Start either switches the object off or gets the background source playing. From then on Update
 * picks one of two states each frame: Wait fades the background up and keeps it supplied with
 * clips, Fight fades it out, pauses it and brings in the battle source. Nothing happens in a frame
 * without a local player or a background source.
 */
#include "world/MusicManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "frontend/GameSettings.h"
#include "soldier/PlayerControl.h"

namespace {
std::shared_ptr<AudioClip> AnyOf(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  return clips.empty() ? nullptr : clips[Random::Range(0, static_cast<int>(clips.size()))];
}
}  // namespace

bool MusicManager::Waiting(const PlayerControl& player) {
  // A spawn position within 0.00001 of the origin counts as not set.
  return !player.ready && player.GetSpawnPos().sqrMagnitude() < 1e-10f;
}

void MusicManager::Start() {
  // The setting only decides between silence and music: a stored 1.5 zeroes the volume, while 2 or
  // more leaves the scene's value as it is.
  if (GameSettings::MusicVolume.Stored() && GameSettings::MusicVolume.Read() < MUSIC_OFF_BELOW) _masterVol = 0.f;
  if (_masterVol == 0.f) {
    gameObject().SetActive(false);
    return;
  }
  if (AudioSource* source = _source.get(); source && !source->isPlaying()) {
    source->clip = AnyOf(_background);
    source->Play();
  }
}

void MusicManager::Update() {
  const PlayerControl* local = PlayerControl::Local;
  AudioSource* source = _source.get();
  if (!local || !source) return;
  if (Waiting(*local))
    Wait(*source);
  else
    Fight(*source);
}

void MusicManager::Wait(AudioSource& source) {
  source.volume = Mathf::MoveTowards(source.volume, _masterVol, FADE_RATE * Time::deltaTime);
  if (!source.clip) {
    source.clip = AnyOf(_background);
    source.Play();
    // A new clip starts in the frame after the old one is cleared below, since that is when this
    // branch is next reached.
    return;
  }
  // A clip that has played out makes way for another.
  if (source.time() >= source.clip->length()) source.clip = nullptr;
  // Takes up a background that Fight had paused.
  source.UnPause();
}

void MusicManager::Fight(AudioSource& source) {
  source.volume = Mathf::MoveTowards(source.volume, 0.f, FADE_RATE * Time::deltaTime);
  // MoveTowards stops exactly on its target, so the comparison with 0 does come true.
  if (source.volume == 0.f) source.Pause();
  AudioSource* battle = _battleSource.get();
  if (!battle) return;
  if (!firstTime) {
    firstTime = true;
    battle->volume = 0.f;
    battle->clip = AnyOf(_battle);
    battle->PlayDelayed(BATTLE_DELAY);
  }
  // The battle music rises to half the master volume: with 1 it goes from 0 to 0.5 in one second.
  if (battle->isPlaying()) battle->volume = Mathf::MoveTowards(battle->volume, _masterVol * 0.5f, FADE_RATE * Time::deltaTime);
}
