#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// A sound emitter on a scene object: one main clip (Play, PlayDelayed, Stop, Pause) and any
// number of one-shots over it. Playback runs in real time at the source's pitch; delays run
// in game time. The audio system advances it each frame and hands it to the backend.
class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.f;
  float pitch = 1.f;
  bool loop = false;
  bool mute = false;
  // Plays the clip whenever the source becomes enabled.
  bool playOnAwake = true;
  int priority = 128;
  float panStereo = 0.f;
  // 0 is heard flat everywhere, 1 fully positional.
  float spatialBlend = 0.f;
  float minDistance = 1.f;
  float maxDistance = 500.f;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  // For AudioRolloffMode::Custom: distance / maxDistance against gain.
  std::vector<Vector2> customRolloffCurve;
  float dopplerLevel = 1.f;
  float spread = 0.f;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;

  // Restarts the main clip from the start (or from a time set while stopped). Nothing without
  // a clip; a source that is not active and enabled logs and stays silent.
  void Play();
  // The same, heard `delay` seconds of game time from now.
  void PlayDelayed(float delay);
  // Plays over the main clip without interrupting it; a missing clip is logged.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.f);
  // Stops the main clip and every one-shot.
  void Stop();
  void Pause();
  void UnPause();
  // True from Play (even while a delay runs) until the clip ends, while looping, or while a
  // one-shot sounds; false while paused.
  bool isPlaying() const;
  // Seconds into the main clip. After the clip ends it reads the clip's length until the next
  // Play; a time set while stopped is where the next Play starts.
  float time() const;
  void SetTime(float seconds);

  // A temporary positional source at `position`, destroyed once the clip is over.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1.f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  bool CanPlay(const char* what) const;

  float time_ = 0.f;
  bool seekPending_ = false;
};
