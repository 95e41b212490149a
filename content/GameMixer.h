#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"

class AudioMixer;
class AudioMixerGroup;

// A peer's sound mixer, kept across its scenes so that the menu's volume settings hold in the
// match. Under "Master": "Game" (parameters "GameVol" and "SimpleLowpass") holding "SFX"
// ("SFXVol") with the effect groups, and "Music" ("MusicVol").
class GameMixer : public EngineSystem {
 public:
  GameMixer();
  static GameMixer& Current();

  const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }
  // The asset library's slots: 0 Music, 1 SFX, 2 the local player's vehicle, 3 repairs seen
  // from outside, 4 Explosives, 5 other players' vehicles, 6 Weapons, 7 Voices, 8 Ambience.
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

 private:
  std::shared_ptr<AudioMixer> mixer_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};
