#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;
class PlayerControl;

// Background music while the local player waits to deploy, battle music once it is in the
// field.
class MusicManager : public Component {
 public:
  // Volumes move by at most this much a second.
  static constexpr float FADE_RATE = 0.5f;
  // The battle music starts this long after the player first leaves the waiting state.
  static constexpr float BATTLE_DELAY = 5.f;
  // A stored "MusicVolume" below this means no music.
  static constexpr float MUSIC_OFF_BELOW = 2.f;

  // Waiting to deploy: not ready and no spawn position yet.
  static bool Waiting(const PlayerControl& player);

  // Scene value: the music's volume; 0 means none.
  float _masterVol = 1.f;
  Ref<AudioSource> _source;
  Ref<AudioSource> _battleSource;
  std::vector<std::shared_ptr<AudioClip>> _background;
  std::vector<std::shared_ptr<AudioClip>> _battle;
  // The battle music has been started.
  bool firstTime = false;

  void Start() override;
  void Update() override;

 private:
  void Wait(AudioSource& source);
  void Fight(AudioSource& source);
};
