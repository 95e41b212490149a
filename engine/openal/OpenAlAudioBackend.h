#pragma once
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Vector3.h"

class AudioClip;
class AudioSource;

// Plays the audio models on the default OpenAL device: one AL source for each voice,
// started, paused and stopped as the voice is. Loudness is the engine's own: the source's
// volume and one-shot scale, its mixer group's volume, and its roll-off over the distance
// to the listener blended by its spatial blend; OpenAL only pans (positional sources from
// their place, flat ones by their stereo pan) and applies the mixer group's low-pass where
// the device offers filters. The listener is the active one, else the main camera. Without
// a device it says so once and stays silent.
class OpenAlAudioBackend : public AudioBackend {
 public:
  OpenAlAudioBackend();
  ~OpenAlAudioBackend() override;
  OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
  OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

  bool hasDevice() const { return context_ != nullptr; }
  void Update(const AudioListenerState& listener, const std::vector<AudioVoice>& voices) override;
  void Shutdown() override;

  // The AL source playing a voice, 0 when it has none; for tests.
  ALuint SourceOf(uint64_t voiceId) const;

 private:
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    uint64_t revision = 0;
    ALuint id = 0;
  };
  struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    ALuint buffer = 0;
    bool begun = false;
  };
  // The clip's samples as an AL buffer; downmixed to mono for positional play.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip, bool mono);
  void PlaceListener(const AudioListenerState& listener, Vector3& position);
  void Mirror(const AudioVoice& voice, Voice& playing, const AudioSource& source, Vector3 listener, bool paused);
  void ApplyLowpass(Voice& playing, float cutoff);
  void Release(Voice& playing);
  void LoadFilters();

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  std::unordered_map<uint64_t, Voice> voices_;
  // Keyed by clip and channel choice.
  std::unordered_map<const AudioClip*, Buffer> buffers_[2];
  // The filter functions come from the device's extension, not the library's exports.
  struct Filters {
    LPALGENFILTERS gen = nullptr;
    LPALDELETEFILTERS remove = nullptr;
    LPALFILTERI seti = nullptr;
    LPALFILTERF setf = nullptr;
  } filters_;
  bool hasFilters_ = false;
};
