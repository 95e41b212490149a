// The weather loops, the engines, the far-off calls and the music.
#include <array>
#include <cmath>

#include "content/SoundSynthVoice.h"

namespace sound_synth {
namespace {
// Loops are made this much longer, and their end is blended into their start, so that
// they repeat without a click.
constexpr float SEAM = 0.5f;

// Fills `length` + SEAM seconds with `sample(t)` and folds the extra over the start.
template <class Fn>
void Loop(Voice& v, Fn&& sample) {
  // The sound is made half a second too long. At frame 0 the output is made[length], the sample
  // that naturally follows the clip's last one, so playback runs on smoothly when it wraps; the
  // blend then moves over to made[i].
  const size_t length = v.samples.size(), seam = static_cast<size_t>(SEAM * RATE);
  std::vector<float> made(length + seam);
  // The callback runs once per frame in time order, so filters and decaying values that it
  // captures carry on unbroken into the extra part.
  for (size_t i = 0; i < made.size(); ++i) made[i] = sample(static_cast<float>(i) / RATE);
  for (size_t i = 0; i < length; ++i) {
    const float in = i < seam ? static_cast<float>(i) / static_cast<float>(seam) : 1.f;
    v.samples[i] = made[i] * in + (i < seam ? made[length + i] * (1.f - in) : 0.f);
  }
}

// A tone of a few harmonics, for the music.
float Organ(float phase) { return std::sin(phase) + 0.3f * std::sin(2.f * phase) + 0.12f * std::sin(3.f * phase); }

// Twelve steps double the frequency and negative steps lower it; 7 steps multiply it by about 1.5.
float Semitones(float base, int steps) { return base * std::pow(2.f, static_cast<float>(steps) / 12.f); }

void RoomTone(const SoundRecipe& s, Voice& v) {
  LowPass hush(s.pitch), deeper(s.pitch * 0.4f);
  Loop(v, [&](float) { return hush(v.Noise()) + 0.6f * deeper(v.Noise()); });
}

void Engine(const SoundRecipe& s, Voice& v) {
  LowPass rumble(s.pitch * 3.f);
  Loop(v, [&](float t) {
    const float phase = TAU * s.pitch * t;
    const float drone = std::sin(phase) + 0.6f * std::sin(2.f * phase) + 0.3f * std::sin(3.f * phase);
    // The loudness swings between 0.4 and 1.0, rate times a second, and never reaches silence.
    const float throb = 0.7f + 0.3f * std::sin(TAU * s.rate * t);
    return (drone + 0.5f * rumble(v.Noise())) * throb;
  });
}

void Tracks(const SoundRecipe& s, Voice& v) {
  LowPass body(1800.f);
  // The floor of 1 avoids dividing by zero. A rate of 10 gives a beat every 0.1 s, each jumping to
  // 1.25 times the noise and falling back to 0.25 within a few hundredths of a second.
  const float gap = 1.f / std::max(s.rate, 1.f);
  Loop(v, [&](float t) {
    const float since = std::fmod(t, gap);
    return body(v.Noise()) * (0.25f + std::exp(-since / 0.012f));
  });
}

void Wind(const SoundRecipe& s, Voice& v) {
  LowPass body(s.pitch);
  // The rate is in gusts per minute. A rate of 9 over 10 s asks for 1.5 gusts, which the rounding
  // below turns into 2, or 0.2 per second; even a tiny rate gets one full cycle.
  const float gusts = s.rate / 60.f, length = v.Length();
  // Whole cycles over the clip, so the swell meets itself at the seam.
  const float slow = std::max(1.f, std::round(gusts * length)) / length;
  Loop(v, [&](float t) {
    // The two waves add up to at most 0.45 either way, so the swell stays between 0.1 and 1.0.
    const float swell = 0.55f + 0.3f * std::sin(TAU * slow * t) + 0.15f * std::sin(TAU * slow * 2.f * t + 1.3f);
    return body(v.Noise()) * swell;
  });
}

void Rain(const SoundRecipe& s, Voice& v) {
  LowPass top(s.pitch), bottom(400.f), drop(2000.f);
  // A drop is drawn for on every sample, so the rate is divided by the samples per second: 14
  // means about 14 drops a second on average.
  const float dropChance = s.rate / RATE;
  float ring = 0.f;
  Loop(v, [&](float) {
    const float noise = v.Noise();
    // Both filters hear the same noise, so the difference is the band between 400 Hz and the
    // pitch.
    const float hiss = top(noise) - bottom(noise);
    if (v.random.value() < dropChance) ring = v.random.Range(0.4f, 1.f);
    // Each sample keeps 99.5%, so a drop halves in about 138 samples, or 6 ms. A new drop replaces
    // the level instead of adding to it, so drops cannot pile up.
    ring *= 0.995f;
    return hiss * 1.5f + drop(v.Noise()) * ring * 2.f;
  });
}

void Birds(const SoundRecipe& s, Voice& v) {
  const int calls = std::max(1, static_cast<int>(s.rate));
  const float length = v.Length();
  for (int n = 0; n < calls; ++n) {
    // Calls are spaced over the first 80% of the clip plus a little jitter: 5 calls in 2.5 s start
    // about 0.4 s apart.
    const float start = length * 0.8f * static_cast<float>(n) / static_cast<float>(calls) + v.random.Range(0.f, 0.1f);
    const float rise = v.random.Range(0.2f, 0.6f), span = v.random.Range(0.06f, 0.12f);
    float phase = 0.f;
    for (size_t i = v.At(start); i < v.At(start + span); ++i) {
      const float t = static_cast<float>(i) / RATE - start;
      // The pitch climbs by the fraction rise during the call, so the phase is summed to keep the
      // wave continuous.
      phase += TAU * s.pitch * (1.f + rise * t / span) / RATE;
      // The half sine window is zero at both ends of the call, so it starts and stops without a
      // click.
      v.samples[i] += std::sin(phase) * std::sin(Mathf::PI * t / span);
    }
  }
}

void Shelling(const SoundRecipe& s, Voice& v) {
  const int guns = std::max(1, static_cast<int>(s.rate));
  const float length = v.Length();
  for (int n = 0; n < guns; ++n) {
    // Each gun has its own filter, so one gun's rumble does not carry over into the next. Its
    // sound runs to the end of the clip and overlaps the later ones.
    LowPass rumble(180.f);
    const float start = length * 0.6f * static_cast<float>(n) / static_cast<float>(guns) + v.random.Range(0.f, 0.3f);
    const float scale = v.random.Range(0.5f, 1.f);
    for (size_t i = v.At(start); i < v.samples.size(); ++i) {
      const float t = static_cast<float>(i) / RATE - start;
      v.samples[i] += scale * (rumble(v.Noise()) * 3.f + 0.5f * std::sin(TAU * s.pitch * t)) * Decay(t, 0.9f) *
                      Attack(t, 0.04f);
    }
  }
}

// Four chords of the minor key on `pitch`, each swelling in and out over `rate` seconds.
void Pad(const SoundRecipe& s, Voice& v) {
  // Each row holds semitone steps from twice the recipe's pitch.
  constexpr std::array<std::array<int, 3>, 4> CHORDS = {{{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}}};
  const float chordLength = std::max(1.f, s.rate);
  for (size_t i = 0; i < v.samples.size(); ++i) {
    const float t = static_cast<float>(i) / RATE;
    // Chords wrap after the fourth: with a rate of 4 a 24 s clip plays six, ending on the second
    // chord, while a rate of 6 plays each once.
    const auto chord = static_cast<size_t>(t / chordLength) % CHORDS.size();
    const float within = std::fmod(t, chordLength) / chordLength;
    // The swell is zero at each chord change, so the notes switch while silent. The bass drone in
    // the next line is not swelled and fills those gaps.
    const float swell = std::sin(Mathf::PI * within);
    float sample = 0.4f * Organ(TAU * s.pitch * 0.5f * t);
    for (const int step : CHORDS[chord]) {
      const float f = Semitones(s.pitch * 2.f, step);
      // The second copy is 0.4% sharp, so the pair beats slowly: at 220 Hz, a little under once a
      // second.
      sample += swell * 0.5f * (Organ(TAU * f * t) + Organ(TAU * f * 1.004f * t));
    }
    v.samples[i] = sample;
  }
}

// A bass ostinato on every beat, a drum on the off-beats and a horn call each bar.
void March(const SoundRecipe& s, Voice& v) {
  constexpr std::array<int, 8> BASS = {0, 0, 7, 0, 5, 5, 3, 7};
  // The rate is in beats per minute and is held to at least 30, so a beat lasts at most 2 s; 112
  // gives about 0.54 s.
  const float beat = 60.f / std::max(30.f, s.rate);
  // Just whole beats are played: 16 s at 112 holds 29.9, so 29 sound and no new beat starts in the
  // remainder.
  const int beats = static_cast<int>(v.Length() / beat);
  for (int n = 0; n < beats; ++n) {
    const float start = beat * static_cast<float>(n);
    const float f = Semitones(s.pitch, BASS[static_cast<size_t>(n) % BASS.size()]);
    for (size_t i = v.At(start); i < v.At(start + beat); ++i) {
      const float t = static_cast<float>(i) / RATE - start;
      v.samples[i] += 0.8f * Organ(TAU * f * t) * Decay(t, beat * 0.6f) * Attack(t, 0.01f);
    }
    LowPass snare(3000.f);
    const float offBeat = start + beat * 0.5f;
    for (size_t i = v.At(offBeat); i < v.At(offBeat + 0.15f); ++i) {
      const float t = static_cast<float>(i) / RATE - offBeat;
      v.samples[i] += 0.5f * snare(v.Noise()) * 3.f * Decay(t, 0.04f);
    }
    // The horn enters every eighth beat, two octaves above the pitch, alternating 7 and 5
    // semitones up, and holds over three beats.
    if (n % 8 == 0) {
      const float horn = Semitones(s.pitch * 4.f, (n / 8) % 2 == 0 ? 7 : 5);
      for (size_t i = v.At(start); i < v.At(start + beat * 3.f); ++i) {
        const float t = static_cast<float>(i) / RATE - start;
        v.samples[i] += 0.35f * Organ(TAU * horn * t) * Attack(t, 0.08f) * Decay(t, beat * 2.f);
      }
    }
  }
}
}  // namespace

// A kind with no case here leaves the samples at zero, and Normalize passes such a silent clip
// through.
void SynthesizeAmbience(const SoundRecipe& recipe, Voice& voice) {
  switch (recipe.kind) {
    case SoundKind::RoomTone: RoomTone(recipe, voice); break;
    case SoundKind::Engine: Engine(recipe, voice); break;
    case SoundKind::Tracks: Tracks(recipe, voice); break;
    case SoundKind::Wind: Wind(recipe, voice); break;
    case SoundKind::Rain: Rain(recipe, voice); break;
    case SoundKind::Birds: Birds(recipe, voice); break;
    case SoundKind::Shelling: Shelling(recipe, voice); break;
    case SoundKind::Pad: Pad(recipe, voice); break;
    case SoundKind::March: March(recipe, voice); break;
    default: break;
  }
}
}  // namespace sound_synth
