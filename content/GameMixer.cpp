/*
 * Builds the mixer's group tree and its exposed parameters once, in the constructor, and then
 * fills the list of groups that callers index by slot number.
 */
#include "content/GameMixer.h"

#include "engine/audio/AudioMixer.h"

namespace {
constexpr std::string_view EFFECT_GROUPS[] = {"VehicleLocal", "VehicleRepair", "Explosives", "VehicleRemote",
                                              "Weapons",      "Voices",        "Ambience"};
}  // namespace

GameMixer::GameMixer() : mixer_(std::make_shared<AudioMixer>("GameMixer")) {
  const auto game = mixer_->AddGroup("Game");
  const auto sfx = mixer_->AddGroup("SFX", game);
  const auto music = mixer_->AddGroup("Music");
  mixer_->ExposeParameter("GameVol", game, AudioMixer::Target::Volume, 0.f);
  mixer_->ExposeParameter("SimpleLowpass", game, AudioMixer::Target::LowpassCutoff, 22000.f);
  mixer_->ExposeParameter("SFXVol", sfx, AudioMixer::Target::Volume, 0.f);
  mixer_->ExposeParameter("MusicVol", music, AudioMixer::Target::Volume, 0.f);
  // Slots follow push order: music is 0, sfx 1 and EFFECT_GROUPS entry i is slot i + 2, so
  // "Weapons" (entry 4) is slot 6.
  groups_ = {music, sfx};
  for (const std::string_view name : EFFECT_GROUPS) groups_.push_back(mixer_->AddGroup(std::string(name), sfx));
}

GameMixer& GameMixer::Current() { return Engine::Current().System<GameMixer>(); }
