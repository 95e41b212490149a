#pragma once
#include <memory>
#include <string>

// One bus of a mixer. Its volume and low-pass filter apply to every source routed to it and
// to everything below it; a backend reads the effective values.
class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
      : name(std::move(name)), parent_(std::move(parent)) {}

  std::string name;
  float volumeDecibels = 0.f;
  // 22000 Hz lets everything through.
  float lowpassCutoff = 22000.f;

  std::shared_ptr<AudioMixerGroup> parent() const { return parent_.lock(); }
  // The names from the master group down, joined by "/": "Master/SFX/Explosives".
  std::string path() const;
  // The product of the linear gains from here up to the master group.
  float EffectiveVolume() const;
  // The lowest cut-off from here up to the master group.
  float EffectiveLowpassCutoff() const;

 private:
  std::weak_ptr<AudioMixerGroup> parent_;
};
