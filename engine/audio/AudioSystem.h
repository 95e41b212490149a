#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

class AudioListener;
class AudioSource;
class NullAudioBackend;

// A peer's sound: the voices of every source, advanced once a frame at the start of the
// frame (delayed plays begin once their game time has come, a clip ends after its length
// at its pitch), and the backend that makes them heard, the null one unless the program
// picks another at start-up.
class AudioSystem : public EngineSystem {
 public:
  AudioSystem();
  ~AudioSystem() override;
  static AudioSystem& Current();
  // Without creating it.
  static AudioSystem* Find();

  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recording backend when it is the one in use, else nullptr.
  NullAudioBackend* nullBackend();

  const std::vector<AudioVoice>& voices() const { return voices_; }
  AudioListener* activeListener() const;
  AudioListenerState ListenerState() const;
  float listenerVolume = 1.f;
  bool paused = false;

  void OnInput() override;
  void OnRender() override;
  void OnShutdown() override;

  // For AudioSource and AudioListener.
  void StartMain(AudioSource& source, float delay, float startPosition);
  void StartOneShot(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale);
  void StopVoices(const AudioSource& source);
  void SetPaused(const AudioSource& source, bool pause);
  bool IsPlaying(const AudioSource& source) const;
  AudioVoice* MainVoice(const AudioSource& source);
  const AudioVoice* MainVoice(const AudioSource& source) const;
  void AddListener(AudioListener& listener);
  void RemoveListener(const AudioListener& listener);

 private:
  AudioVoice& AddVoice(AudioSource& source, std::shared_ptr<AudioClip> clip, float volumeScale, bool oneShot,
                       float delay);
  void Advance(float realSeconds);

  std::unique_ptr<AudioBackend> backend_;
  std::vector<AudioVoice> voices_;
  std::vector<Ref<AudioListener>> listeners_;
  uint64_t nextVoiceId_ = 1;
};
