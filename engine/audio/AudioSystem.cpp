/*
 * Owns the list of voices and the backend that plays them. Sources add, change and remove voices;
 * OnInput advances them by real time, and OnRender gives the backend the listener state and the
 * whole list. The peer-wide pause stops the advance but not the backend update, which learns of it
 * through the listener state. Voices and listeners refer to scene objects through Ref, and entries
 * whose object is gone are skipped or dropped.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// A voice whose start time is this close counts as due, so sums of frame times in double
// still start a delay on the frame that reaches it.
constexpr double kStartTolerance = 1e-6;
}  // namespace

// Starting with the null backend means backend_ can be used without a check; SetBackend keeps that
// true by putting a null one in when given nothing.
AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() { return Engine::Current().System<AudioSystem>(); }

AudioSystem* AudioSystem::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // The old backend is shut down before the new one takes its place.
  backend_->Shutdown();
  backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

NullAudioBackend* AudioSystem::nullBackend() { return dynamic_cast<NullAudioBackend*>(backend_.get()); }

// The reference returned points into voices_, so it holds only until a voice is next added or
// removed.
AudioVoice& AudioSystem::AddVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale,
                                  bool oneShot, float delay) {
  AudioVoice voice;
  voice.id = nextVoiceId_++;
  voice.source = &source;
  voice.clip = std::move(clip);
  voice.volumeScale = volumeScale;
  voice.oneShot = oneShot;
  voice.startTime = Time::timeAsDouble + delay;
  // A play without delay starts at once unless the peer is paused. Then it waits like a delayed
  // one, and the first advance after the pause finds it due.
  voice.started = delay <= 0.f && !paused;
  voices_.push_back(voice);

  AudioPlayRecord record;
  // The clip parameter has been moved from, so the name is read through the stored voice.
  record.clipName = voices_.back().clip->name;
  record.sourceName = source.name();
  record.position = source.transform().position();
  // The volume at the moment of the play, without mixer groups, distance or listener volume.
  record.volume = source.volume * volumeScale;
  record.pitch = source.pitch;
  record.spatialBlend = source.spatialBlend;
  record.time = voices_.back().startTime;
  record.oneShot = oneShot;
  record.loop = !oneShot && source.loop;
  backend_->OnPlay(record);
  return voices_.back();
}

void AudioSystem::StartMain(AudioSource& source, float delay, float startPosition) {
  // Keeps at most one main voice per source; its one-shots play on.
  std::erase_if(voices_, [&](const AudioVoice& v) { return !v.oneShot && v.source.get() == &source; });
  AddVoice(source, source.clip, 1.f, false, delay).position = startPosition;
}

void AudioSystem::StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale) {
  AddVoice(source, std::move(clip), volumeScale, true, 0.f);
}

void AudioSystem::StopVoices(const AudioSource& source) {
  std::erase_if(voices_, [&](const AudioVoice& v) { return v.source.get() == &source; });
}

void AudioSystem::SetPaused(const AudioSource& source, bool pause) {
  // Marks only the voices that exist now; one started later begins unpaused.
  for (auto& voice : voices_)
    if (voice.source.get() == &source) voice.paused = pause;
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
  // A voice still waiting on its delay counts as playing, and the peer-wide pause makes no
  // difference here.
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const AudioVoice& v) { return v.source.get() == &source && !v.paused; });
}

AudioVoice* AudioSystem::MainVoice(const AudioSource& source) {
  for (auto& voice : voices_)
    if (!voice.oneShot && voice.source.get() == &source) return &voice;
  return nullptr;
}

const AudioVoice* AudioSystem::MainVoice(const AudioSource& source) const {
  return const_cast<AudioSystem*>(this)->MainVoice(source);
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first prevents a double entry and moves a listener enabled again to the end, where
  // the newest belongs.
  RemoveListener(listener);
  listeners_.emplace_back(&listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
  std::erase_if(listeners_, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

AudioListener* AudioSystem::activeListener() const {
  // Searches from the newest back, so when the latest listener goes away the one enabled before it
  // takes over.
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
    if (AudioListener* listener = it->get()) return listener;
  return nullptr;
}

AudioListenerState AudioSystem::ListenerState() const {
  AudioListenerState state;
  state.volume = listenerVolume;
  state.paused = paused;
  if (const AudioListener* listener = activeListener()) {
    state.present = true;
    state.position = listener->transform().position();
    state.rotation = listener->transform().rotation();
  }
  return state;
}

void AudioSystem::Advance(float realSeconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    AudioVoice& voice = *it;
    AudioSource* source = voice.source.get();
    if (!source || !voice.clip) {
      it = voices_.erase(it);
      continue;
    }
    if (!voice.started) {
      // Compares game time, so a delay stands still while the time scale is 0. A voice that
      // becomes due here starts to move on the next advance.
      voice.started = Time::timeAsDouble + kStartTolerance >= voice.startTime;
      ++it;
      continue;
    }
    // The sign of the pitch is dropped: at pitch -2, a frame of 0.1 seconds moves the position
    // forward by 0.2.
    if (!voice.paused) voice.position += realSeconds * std::fabs(source->pitch);
    const float length = voice.clip->length();
    if (voice.position < length) {
      ++it;
    } else if (!voice.oneShot && source->loop && length > 0.f) {
      // Keeps the overshoot so loops stay in time: a 1 second clip at 1.25 goes on from 0.25. A
      // clip of length 0 cannot loop, as fmod by 0 gives NaN.
      voice.position = std::fmod(voice.position, length);
      ++it;
    } else {
      // Lets the source's time() read the full length once its voice is gone. One-shots leave it
      // alone, as it belongs to the main clip.
      if (!voice.oneShot) source->time_ = length;
      it = voices_.erase(it);
    }
  }
}

void AudioSystem::OnInput() {
  if (!paused) Advance(Time::unscaledDeltaTime);
}

void AudioSystem::OnRender() { backend_->Update(ListenerState(), voices_); }

void AudioSystem::OnShutdown() {
  backend_->Shutdown();
  voices_.clear();
}
