#pragma once
// The building blocks that SoundSynth's recipes share: a clip's samples with its seeded
// noise, a low-pass filter and envelopes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "content/SoundTable.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "content/SoundSynth.h"

namespace sound_synth {
inline constexpr float RATE = static_cast<float>(SoundSynth::FREQUENCY);
inline constexpr float TAU = 2.f * Mathf::PI;

inline int SeedOf(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return static_cast<int>(hash & 0x7fffffff);
}

// One-pole low-pass: follows its input with a cut-off in Hz.
struct LowPass {
  float alpha;
  float state = 0.f;
  explicit LowPass(float cutoff) : alpha(1.f - std::exp(-TAU * cutoff / RATE)) {}
  float operator()(float in) { return state += alpha * (in - state); }
};

// The samples of one clip and the noise that colours them.
struct Voice {
  std::vector<float> samples;
  RandomSource random;

  explicit Voice(const SoundRecipe& recipe) : samples(Frames(recipe)), random(SeedOf(recipe.name)) {}
  static size_t Frames(const SoundRecipe& recipe) {
    return static_cast<size_t>(std::max(1.f, std::round(recipe.length * RATE)));
  }
  float Noise() { return random.Range(-1.f, 1.f); }
  size_t At(float seconds) const {
    return std::min(samples.size(), static_cast<size_t>(std::max(0.f, seconds) * RATE));
  }
  float Length() const { return static_cast<float>(samples.size()) / RATE; }
};

inline float Decay(float t, float tau) { return std::exp(-t / tau); }
inline float Attack(float t, float rise) { return t < rise ? t / rise : 1.f; }

// The weather loops, ambient calls and music (SoundSynth_Ambience.cpp).
void SynthesizeAmbience(const SoundRecipe& recipe, Voice& voice);
}  // namespace sound_synth
