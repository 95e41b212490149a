#pragma once
#include <memory>

#include "content/SoundTable.h"

class AudioClip;

// Our stand-in sounds, made from noise and sine waves: mono at 22050 Hz, exactly the
// recipe's length, the same samples on every run (the noise is seeded by the clip's name).
struct SoundSynth {
  static constexpr int FREQUENCY = 22050;
  static std::shared_ptr<AudioClip> Make(const SoundRecipe& recipe);
};

// Every clip made once per process and shared, read-only, by every peer; asked again by
// name, the first one made is returned.
struct SoundBank {
  static std::shared_ptr<AudioClip> Clip(const SoundRecipe& recipe);
};
