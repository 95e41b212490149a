/*
 * Plays the engine's voices through OpenAL. Update places the listener, then mirrors each voice
 * onto an OpenAL source of its own, kept by voice id between calls, and finally frees sources and
 * buffers no longer needed. Sample data is converted once per clip and channel layout and shared
 * between voices. Without a device or context, context_ stays null and Update and Shutdown return
 * at once.
 */
#include "engine/openal/OpenAlAudioBackend.h"

#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {
// A cut-off at or above this lets every frequency through.
constexpr float kOpenCutoff = 22000.f;

// Our z runs forward (left-handed); OpenAL's runs towards the listener.
void SetVector(ALuint source, ALenum what, Vector3 v) { alSource3f(source, what, v.x, v.y, -v.z); }

// Converts float samples to interleaved 16-bit ones. Mono output averages all channels; stereo
// output takes the first two and drops the rest, so a clip with one channel comes out as mono
// either way.
std::vector<int16_t> Pcm16(const AudioClip& clip, bool mono) {
  const std::vector<float>& data = clip.data();
  const int channels = clip.channels();
  const int outChannels = mono ? 1 : std::min(channels, 2);
  std::vector<int16_t> out(static_cast<size_t>(clip.samples()) * outChannels);
  // Clamped first so loud samples cannot overflow: 1.5 gives 32767, 0.5 gives 16384 and -1 gives
  // -32767.
  const auto pcm = [](float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f)); };
  for (int frame = 0; frame < clip.samples(); ++frame) {
    const float* in = data.data() + static_cast<size_t>(frame) * channels;
    if (outChannels == 1) {
      float sum = 0.f;
      for (int c = 0; c < channels; ++c) sum += in[c];
      out[frame] = pcm(sum / static_cast<float>(channels));
    } else {
      out[static_cast<size_t>(frame) * 2] = pcm(in[0]);
      out[static_cast<size_t>(frame) * 2 + 1] = pcm(in[1]);
    }
  }
  return out;
}
}  // namespace

OpenAlAudioBackend::OpenAlAudioBackend() {
  device_ = alcOpenDevice(nullptr);
  if (!device_) {
    Log::Warning("[Audio] no sound device; playing silently");
    return;
  }
  context_ = alcCreateContext(device_, nullptr);
  if (!context_ || !alcMakeContextCurrent(context_)) {
    Log::Warning("[Audio] the sound device refused a context; playing silently");
    if (context_) alcDestroyContext(context_);
    context_ = nullptr;
    alcCloseDevice(device_);
    device_ = nullptr;
    return;
  }
  // Distances are ours to apply; OpenAL only places the sound.
  alDistanceModel(AL_NONE);
  LoadFilters();
  const ALchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  Log::Info(std::string("[Audio] playing on ") + (name ? name : "the default device"));
}

OpenAlAudioBackend::~OpenAlAudioBackend() { Shutdown(); }

// Filters count as available just when all four functions were found; otherwise ApplyLowpass does
// nothing and sounds play unfiltered.
void OpenAlAudioBackend::LoadFilters() {
  if (!alcIsExtensionPresent(device_, "ALC_EXT_EFX")) return;
  filters_.gen = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
  filters_.remove = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
  filters_.seti = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
  filters_.setf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
  hasFilters_ = filters_.gen && filters_.remove && filters_.seti && filters_.setf;
}

void OpenAlAudioBackend::Release(Voice& playing) {
  alSourceStop(playing.source);
  alDeleteSources(1, &playing.source);
  if (playing.filter) filters_.remove(1, &playing.filter);
  playing = Voice{};
}

// Sources go before buffers, since OpenAL will not delete a buffer still attached to a source. The
// context is released from use before it is destroyed, and the device closes last.
void OpenAlAudioBackend::Shutdown() {
  if (!context_) return;
  for (auto& [id, playing] : voices_) Release(playing);
  voices_.clear();
  for (auto& table : buffers_) {
    for (auto& [clip, buffer] : table) alDeleteBuffers(1, &buffer.id);
    table.clear();
  }
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
  context_ = nullptr;
  device_ = nullptr;
}

// Gives 0, which is no valid source, for a voice that has none.
ALuint OpenAlAudioBackend::SourceOf(uint64_t voiceId) const {
  const auto it = voices_.find(voiceId);
  return it != voices_.end() ? it->second.source : 0;
}

ALuint OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip, bool mono) {
  // A one-channel clip uses the mono table for flat and positional voices alike, so it is
  // converted once.
  mono = mono || clip->channels() == 1;
  Buffer& buffer = buffers_[mono ? 1 : 0][clip.get()];
  // The table is keyed by raw address, which a new clip may reuse after an old one dies. The weak
  // pointer tells the two apart, and the revision catches changed samples.
  if (buffer.id != 0 && buffer.clip.lock() == clip && buffer.revision == clip->revision()) return buffer.id;
  if (buffer.id == 0) alGenBuffers(1, &buffer.id);
  const std::vector<int16_t> pcm = Pcm16(*clip, mono);
  // A buffer still attached to a source cannot take new data; the voices let go of it first.
  for (auto& [id, playing] : voices_)
    if (playing.buffer == buffer.id) {
      alSourceStop(playing.source);
      alSourcei(playing.source, AL_BUFFER, 0);
      // Zero matches no buffer, so Mirror sees a difference, attaches the buffer again and
      // restarts the voice from its own position.
      playing.buffer = 0;
    }
  alBufferData(buffer.id, mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
  buffer.clip = clip;
  buffer.revision = clip->revision();
  return buffer.id;
}

// Uses the main camera when no listener is present, and hands the chosen position back for
// Mirror's distances.
void OpenAlAudioBackend::PlaceListener(const AudioListenerState& listener, Vector3& position) {
  Quaternion rotation = listener.rotation;
  position = listener.position;
  if (!listener.present)
    if (const Camera* camera = Camera::main()) {
      position = camera->transform().position();
      rotation = camera->transform().rotation();
    }
  const Vector3 forward = rotation * Vector3::forward;
  const Vector3 up = rotation * Vector3::up;
  // Forward, then up, with z negated as in SetVector.
  const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  alListenerfv(AL_ORIENTATION, orientation);
  alListenerf(AL_GAIN, listener.paused ? 0.f : std::max(0.f, listener.volume));
}

void OpenAlAudioBackend::ApplyLowpass(Voice& playing, float cutoff) {
  if (!hasFilters_) return;
  // No filter is made until a voice needs one. Once made, it keeps being updated, so a cut-off
  // that opens again resets the gain to 1.
  if (cutoff >= kOpenCutoff && !playing.filter) return;
  if (!playing.filter) {
    filters_.gen(1, &playing.filter);
    filters_.seti(playing.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
  }
  filters_.setf(playing.filter, AL_LOWPASS_GAIN, 1.f);
  // A cut-off of 5500 gives a high-frequency gain of 0.25.
  filters_.setf(playing.filter, AL_LOWPASS_GAINHF, std::clamp(cutoff / kOpenCutoff, 0.f, 1.f));
  // A source copies the filter's settings when it is attached, so it must be attached again after
  // each change.
  alSourcei(playing.source, AL_DIRECT_FILTER, static_cast<ALint>(playing.filter));
}

void OpenAlAudioBackend::Mirror(const AudioVoice& voice, Voice& playing, const AudioSource& source, Vector3 listener,
                                bool paused) {
  // Positional sounds need a mono buffer because OpenAL does not place multi-channel ones in
  // space.
  const bool positional = source.spatialBlend >= 0.5f;
  const ALuint buffer = BufferFor(voice.clip, positional);
  if (playing.buffer != buffer) {
    alSourceStop(playing.source);
    alSourcei(playing.source, AL_BUFFER, static_cast<ALint>(buffer));
    playing.buffer = buffer;
    // A new buffer means a new start, from the voice's position.
    playing.begun = false;
  }
  const Vector3 position = source.transform().position();
  const float distance = Vector3::Distance(position, listener);
  const float rolloff =
      AudioRolloffGain(source.rolloffMode, distance, source.minDistance, source.maxDistance, source.customRolloffCurve);
  const AudioMixerGroup* group = source.outputAudioMixerGroup.get();
  float gain = source.volume * voice.volumeScale * AudioSpatialGain(source.spatialBlend, rolloff);
  if (group) gain *= group->EffectiveVolume();
  if (source.mute) gain = 0.f;
  alSourcef(playing.source, AL_GAIN, std::max(0.f, gain));
  // A negative pitch plays forwards at the same speed, and zero becomes 0.01.
  alSourcef(playing.source, AL_PITCH, std::clamp(std::fabs(source.pitch), 0.01f, 4.f));
  alSourcei(playing.source, AL_LOOPING, !voice.oneShot && source.loop ? AL_TRUE : AL_FALSE);
  if (positional) {
    alSourcei(playing.source, AL_SOURCE_RELATIVE, AL_FALSE);
    SetVector(playing.source, AL_POSITION, position);
  } else {
    // A flat sound is placed round the listener's head by its pan alone.
    const float pan = std::clamp(source.panStereo, -1.f, 1.f);
    alSourcei(playing.source, AL_SOURCE_RELATIVE, AL_TRUE);
    // The point stays at distance 1 in front of the listener: pan 0.6 gives x 0.6 and z -0.8.
    alSource3f(playing.source, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
  }
  ApplyLowpass(playing, group ? group->EffectiveLowpassCutoff() : kOpenCutoff);

  ALint state = AL_INITIAL;
  alGetSourcei(playing.source, AL_SOURCE_STATE, &state);
  const bool audible = voice.started && !voice.paused && !paused;
  // Resumes a paused source or starts one not yet begun. A source that has played to its end is
  // stopped with begun set, so it is not started again.
  if (audible && (state == AL_PAUSED || (state != AL_PLAYING && !playing.begun))) {
    if (!playing.begun) alSourcef(playing.source, AL_SEC_OFFSET, std::max(0.f, voice.position));
    alSourcePlay(playing.source);
    playing.begun = true;
  } else if (!audible && state == AL_PLAYING) {
    alSourcePause(playing.source);
  }
}

void OpenAlAudioBackend::Update(const AudioListenerState& listener, const std::vector<AudioVoice>& voices) {
  if (!context_) return;
  alcMakeContextCurrent(context_);
  Vector3 hearing;
  PlaceListener(listener, hearing);
  std::vector<uint64_t> live;
  live.reserve(voices.size());
  for (const AudioVoice& voice : voices) {
    const AudioSource* source = voice.source.get();
    // A voice skipped here does not enter live, so the sweep below releases any source it had.
    if (!source || !voice.clip || voice.clip->samples() == 0) continue;
    Voice& playing = voices_[voice.id];
    if (!playing.source) alGenSources(1, &playing.source);
    Mirror(voice, playing, *source, hearing, listener.paused);
    live.push_back(voice.id);
  }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (std::find(live.begin(), live.end(), it->first) == live.end()) {
      Release(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& table : buffers_)
    for (auto it = table.begin(); it != table.end();) {
      // Runs after the voice sweep, so sources of dropped voices no longer hold the buffer being
      // deleted.
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = table.erase(it);
      } else {
        ++it;
      }
    }
}
