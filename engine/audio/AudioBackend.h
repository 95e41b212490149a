#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class AudioClip;
class AudioSource;

// One sound being played by a source: its main clip, or one of its one-shots. A voice keeps
// its id while it lasts; a backend starts, moves and stops its own voices to match.
struct AudioVoice {
  uint64_t id = 0;
  Ref<AudioSource> source;
  std::shared_ptr<AudioClip> clip;
  // Scales the source's volume: the one-shot's volume scale, 1 for the main clip.
  float volumeScale = 1.f;
  bool oneShot = false;
  // Game time at which it is (or was) first heard.
  double startTime = 0.0;
  // Its delay has passed: it is audible unless paused.
  bool started = false;
  bool paused = false;
  // Seconds into the clip.
  float position = 0.f;
};

// What a play asked for, as a recording backend keeps it.
struct AudioPlayRecord {
  std::string clipName;
  std::string sourceName;
  Vector3 position;
  float volume = 1.f;
  float pitch = 1.f;
  float spatialBlend = 0.f;
  // Game time at which it will be heard: the call's time plus any delay.
  double time = 0.0;
  bool oneShot = false;
  bool loop = false;
};

// Where the sound is heard from this frame.
struct AudioListenerState {
  bool present = false;
  Vector3 position;
  Quaternion rotation;
  float volume = 1.f;
  bool paused = false;
};

// Makes the sound the audio models describe. The null backend only records; a real one
// mirrors the voices on a device. Chosen at start-up; game code never asks which one runs.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A source was asked to play (heard from record.time on).
  virtual void OnPlay(const AudioPlayRecord& record) {}
  // Once a frame, after playback has advanced: the listener and every voice, started or not.
  virtual void Update(const AudioListenerState& listener, const std::vector<AudioVoice>& voices) {}
  virtual void Shutdown() {}
};
