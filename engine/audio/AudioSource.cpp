/*
 * Turns the calls made on a source into voices in the AudioSystem, which owns and advances them.
 * The source itself keeps only its settings, a stored time and a flag for a pending seek. That
 * stored time stands in whenever no started main voice can give a position.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("[AudioSource] ") + what + " on the disabled audio source " + name());
  return false;
}

void AudioSource::Play() { PlayDelayed(0.f); }

void AudioSource::PlayDelayed(float delay) {
  if (!clip || !CanPlay("Play")) return;
  // A time set while no main voice existed is used for one play; the next starts at 0 again.
  const float start = seekPending_ ? time_ : 0.f;
  seekPending_ = false;
  time_ = start;
  AudioSystem::Current().StartMain(*this, Mathf::Max(0.f, delay), start);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
  if (!oneShotClip) {
    Log::Warning("[AudioSource] PlayOneShot without a clip on " + name());
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  AudioSystem::Current().StartOneShot(*this, std::move(oneShotClip), volumeScale);
}

void AudioSource::Stop() {
  AudioSystem::Current().StopVoices(*this);
  time_ = 0.f;
  seekPending_ = false;
}

void AudioSource::Pause() { AudioSystem::Current().SetPaused(*this, true); }
void AudioSource::UnPause() { AudioSystem::Current().SetPaused(*this, false); }

bool AudioSource::isPlaying() const { return AudioSystem::Current().IsPlaying(*this); }

float AudioSource::time() const {
  const AudioVoice* main = AudioSystem::Current().MainVoice(*this);
  // While a delay runs, the stored start time is read. When a clip ends, the audio system writes
  // its length there before removing the voice.
  return main && main->started ? main->position : time_;
}

void AudioSource::SetTime(float seconds) {
  const float length = clip ? clip->length() : 0.f;
  // Without a clip the length is 0, so any finite time becomes 0.
  time_ = Mathf::Clamp(seconds, 0.f, length);
  if (AudioVoice* main = AudioSystem::Current().MainVoice(*this)) {
    main->position = time_;
  } else {
    // Only needed without a main voice; an existing one, even one still waiting on its delay, has
    // just been moved directly.
    seekPending_ = true;
  }
}

// The holder's life is given in game time: a 2 second clip at time scale 0.5 gets 1 game second,
// which is 2 real ones. The floor of 0.01 keeps the delay above 0 when game time stands still.
void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) return;
  Object* holder = Object::Create("One shot audio");
  holder->transform().SetPosition(position);
  auto* source = holder->AddComponent<AudioSource>();
  // Switched off before the clip is set, so OnEnable cannot start the sound and the Play below
  // does so with every setting in place.
  source->playOnAwake = false;
  source->spatialBlend = 1.f;
  source->volume = volume;
  source->clip = clip;
  source->Play();
  // The destroy delay runs in game time while the clip plays in real time.
  Object::Destroy(holder, clip->length() * Mathf::Max(Time::timeScale, 0.01f));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (AudioSystem* audio = AudioSystem::Find()) audio->StopVoices(*this);
  // Clears the stored time and any seek, so a source enabled again plays from the start.
  time_ = 0.f;
  seekPending_ = false;
}
