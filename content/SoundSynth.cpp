/*
 * Builds audio clips from recipes by adding noise bursts and sine tones into one sample buffer.
 * SoundBank::Clip finds or creates the clip for a name; SoundSynth::Make gives it a callback that
 * sets up a Voice, runs Synthesize for the recipe's kind and ends with Normalize. The Add helpers
 * sum into the buffer, so layers mix in any number, and their scales matter just relative to each
 * other because the final peak is set by the gain. Noise and jitter come from the voice's one
 * seeded source, so an extra draw changes the noise that follows it in that clip.
 */
#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Mathf.h"
#include "content/SoundSynthVoice.h"
#include "engine/core/Random.h"

using namespace sound_synth;

namespace {
// A shot at `start`: a bright crack over a sine thump, each dying away.
void AddReport(Voice& v, float start, float pitch, float scale) {
  LowPass crack(pitch * 10.f);
  // 0.45 s is over six times the body's decay of 0.07 s, so the shot has faded to about 0.2% when
  // it stops. At limits both ends to the buffer, which cuts short a shot that starts near the end.
  const size_t from = v.At(start), to = v.At(start + 0.45f);
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / RATE;
    // The factor inside the sine makes the thump sink: its momentary frequency is pitch * (1 -
    // 0.6t), or 73% of pitch at 0.45 s.
    const float body = std::sin(TAU * pitch * t * (1.f - 0.3f * t)) * Decay(t, 0.07f);
    v.samples[i] += scale * (crack(v.Noise()) * 1.6f * Decay(t, 0.025f) + 0.7f * body);
  }
}

// A metallic click at `start`: a burst of high noise and a short ring.
void AddClick(Voice& v, float start, float pitch, float scale) {
  LowPass below(pitch * 0.5f);
  const size_t from = v.At(start), to = v.At(start + 0.08f);
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / RATE;
    const float noise = v.Noise();
    // Taking the low-passed noise from the same noise leaves its high part. Both terms must use
    // one draw; two separate draws would not cancel.
    const float high = noise - below(noise);
    v.samples[i] += scale * (high * Decay(t, 0.006f) + 0.4f * std::sin(TAU * pitch * t) * Decay(t, 0.02f));
  }
}

// A struck piece of metal or brick at `start`: inharmonic partials that ring for `ring`.
void AddStrike(Voice& v, float start, float pitch, float ring, float scale) {
  // Five time constants take the ring down to about 0.7%, so the cut at the end is hardly heard.
  const size_t from = v.At(start), to = v.At(start + ring * 5.f);
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / RATE;
    const float partials =
        std::sin(TAU * pitch * t) + 0.6f * std::sin(TAU * pitch * 2.76f * t) + 0.3f * std::sin(TAU * pitch * 5.40f * t);
    v.samples[i] += scale * partials * Decay(t, ring) * Attack(t, 0.001f);
  }
}

// A low burst of noise at `start`: thuds, steps, debris.
void AddThud(Voice& v, float start, float cutoff, float tau, float scale) {
  LowPass body(cutoff);
  const size_t from = v.At(start), to = v.At(start + tau * 6.f);
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / RATE;
    v.samples[i] += scale * body(v.Noise()) * 3.f * Decay(t, tau) * Attack(t, 0.002f);
  }
}

// A voice of six harmonics with vibrato, gliding down by `fall` over the clip.
void AddVoice(Voice& v, float start, float length, float pitch, float fall, float scale) {
  const size_t from = v.At(start), to = v.At(start + length);
  float phase = 0.f;
  for (size_t i = from; i < to; ++i) {
    const float t = static_cast<float>(i - from) / RATE;
    const float f = pitch * (1.f - fall * t / length) * (1.f + 0.03f * std::sin(TAU * 5.5f * t));
    // The frequency changes from sample to sample, so the phase is summed step by step; this keeps
    // the wave continuous through the glide and the vibrato.
    phase += TAU * f / RATE;
    float tone = 0.f;
    for (int k = 1; k <= 6; ++k) tone += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
    // The second factor brings the voice to zero over its last quarter second, so it ends without
    // a click.
    const float envelope = Attack(t, 0.06f) * std::min(1.f, (length - t) / 0.25f);
    v.samples[i] += scale * 0.5f * tone * envelope;
  }
}

// What rate means depends on the case: shots per second for ReportLoop, pops per second for Fire,
// a plain count for Mechanism and Debris, and nothing for Report or Cry.
void Synthesize(const SoundRecipe& s, Voice& v) {
  const float length = v.Length();
  switch (s.kind) {
    case SoundKind::Report:
      AddReport(v, 0.f, s.pitch, 1.f);
      AddThud(v, 0.f, 600.f, length * 0.25f, 0.15f);
      break;
    case SoundKind::ReportLoop: {
      // A whole number of shots is spread evenly over the clip, so the gap across the loop point
      // equals the others. For example, a rate of 3 over 4 s gives 12 shots a third of a second
      // apart.
      const int shots = std::max(1, static_cast<int>(std::round(s.rate * length)));
      for (int n = 0; n < shots; ++n)
        AddReport(v, length * static_cast<float>(n) / static_cast<float>(shots), s.pitch, 1.f);
      break;
    }
    case SoundKind::Sub:
      for (size_t i = 0; i < v.samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        v.samples[i] += std::sin(TAU * s.pitch * t * (1.f - 0.4f * t)) * Decay(t, length * 0.3f) * Attack(t, 0.003f);
      }
      break;
    case SoundKind::Tail:
    case SoundKind::Distant:
    case SoundKind::Blast: {
      // Tail is brighter noise with no boom, Distant is dull and starts 30 ms late, and Blast is
      // equally dull but starts at once.
      LowPass rumble(s.kind == SoundKind::Tail ? 900.f : 350.f);
      const float delay = s.kind == SoundKind::Distant ? 0.03f : 0.f;
      for (size_t i = v.At(delay); i < v.samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE - delay;
        const float boom = s.kind == SoundKind::Tail ? 0.f : std::sin(TAU * s.pitch * t) * Decay(t, length * 0.15f);
        v.samples[i] += (rumble(v.Noise()) * 3.f + boom) * Decay(t, length * 0.28f) * Attack(t, 0.01f);
      }
      break;
    }
    case SoundKind::BlastClose:
      AddReport(v, 0.f, s.pitch * 3.f, 1.f);
      AddThud(v, 0.f, 250.f, length * 0.2f, 1.f);
      break;
    case SoundKind::Launch: {
      LowPass hiss(2500.f);
      for (size_t i = 0; i < v.samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        v.samples[i] += hiss(v.Noise()) * 2.f * Attack(t, 0.05f) * Decay(t, length * 0.3f);
      }
      AddThud(v, 0.f, 200.f, 0.08f, 1.f);
      break;
    }
    case SoundKind::Mechanism:
    case SoundKind::Clank:
    case SoundKind::Tick: {
      // Clank's rate is per second, so 3 over 2 s makes 6 strikes; for Mechanism and Tick it is
      // the count itself. At least one event is made even at rate 0.
      const int events = std::max(1, static_cast<int>(s.kind == SoundKind::Clank ? s.rate * length : s.rate));
      for (int n = 0; n < events; ++n) {
        // Ticks come 60 ms apart whatever the length. The others start a tenth of the way in:
        // three events in a 1 s clip fall at 0.1, 0.35 and 0.6 s, which leaves room for the last
        // to ring.
        const float at = s.kind == SoundKind::Tick
                             ? 0.06f * static_cast<float>(n)
                             : length * (0.1f + 0.75f * static_cast<float>(n) / static_cast<float>(events));
        if (s.kind == SoundKind::Clank)
          AddStrike(v, at, s.pitch * (1.f + 0.1f * static_cast<float>(n % 3)), 0.04f, 1.f);
        else if (s.kind == SoundKind::Tick)
          AddStrike(v, at, s.pitch, 0.012f, 1.f);
        else
          AddClick(v, at, s.pitch * (1.f + 0.15f * static_cast<float>(n % 2)), 1.f);
      }
      break;
    }
    case SoundKind::Fire:
    case SoundKind::Hiss: {
      // Fire's roar has a fixed cut-off, and its pitch serves the pops below; Hiss uses its pitch
      // as the cut-off.
      LowPass roar(s.kind == SoundKind::Fire ? 300.f : s.pitch);
      for (size_t i = 0; i < v.samples.size(); ++i) v.samples[i] += roar(v.Noise()) * 2.f;
      if (s.kind == SoundKind::Fire) {
        // A rate of 20 over 3 s gives 60 pops. Their start times stop 0.1 s before the end, so
        // each 0.08 s click fits.
        const int pops = static_cast<int>(s.rate * length);
        for (int n = 0; n < pops; ++n) AddClick(v, v.random.Range(0.f, length - 0.1f), s.pitch * 4.f, 0.8f);
      }
      break;
    }
    case SoundKind::Debris: {
      const int pieces = std::max(1, static_cast<int>(s.rate));
      for (int n = 0; n < pieces; ++n) {
        // Pieces are spaced over the first 70% of the clip with up to 50 ms of jitter, and each
        // lands softer than the one before.
        const float at =
            length * 0.7f * static_cast<float>(n) / static_cast<float>(pieces) + v.random.Range(0.f, 0.05f);
        AddThud(v, at, s.pitch, 0.03f, 1.f - 0.6f * static_cast<float>(n) / static_cast<float>(pieces));
      }
      break;
    }
    case SoundKind::Cry:
      AddVoice(v, 0.f, length, s.pitch, 0.35f, 1.f);
      break;
    case SoundKind::Cheer:
      for (int n = 0; n < 5; ++n) {
        const float at = 0.1f * static_cast<float>(n);
        // Each voice starts 0.1 s after the last but is shortened by the same amount, so all five
        // fade out together.
        AddVoice(v, at, length - at, s.pitch * (0.8f + 0.12f * static_cast<float>(n)), 0.1f, 0.5f);
      }
      break;
    case SoundKind::Whistle:
      for (size_t i = 0; i < v.samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = s.pitch * (1.f + 0.04f * std::sin(TAU * 24.f * t));
        v.samples[i] += std::sin(TAU * f * t) * Attack(t, 0.02f) * std::min(1.f, (length - t) / 0.1f);
      }
      break;
    case SoundKind::Step:
      AddThud(v, 0.f, s.pitch, 0.025f, 1.f);
      break;
    case SoundKind::Crack:
      for (size_t i = 0; i < v.samples.size(); ++i) {
        const float t = static_cast<float>(i) / RATE;
        const float f = s.pitch * (1.f - 0.6f * t / length);
        v.samples[i] += std::sin(TAU * f * t) * Decay(t, length * 0.3f);
      }
      AddClick(v, 0.f, s.pitch, 1.f);
      break;
    case SoundKind::Thud:
      AddThud(v, 0.f, s.pitch, 0.035f, 1.f);
      break;
    case SoundKind::Clink:
      AddStrike(v, 0.f, s.pitch, length * 0.15f, 1.f);
      // A second, quieter strike follows like a bounce, slightly higher and with a shorter ring.
      AddStrike(v, length * 0.3f, s.pitch * 1.07f, length * 0.08f, 0.4f);
      break;
    default:
      SynthesizeAmbience(s, v);
      break;
  }
}

// Scales the loudest sample to the gain, limited to 0..1: a peak of 2.5 with gain 0.8 multiplies
// everything by 0.32. A silent buffer is left alone, which avoids dividing by zero.
void Normalize(std::vector<float>& samples, float gain) {
  float peak = 0.f;
  for (const float sample : samples) peak = std::max(peak, std::fabs(sample));
  if (peak <= 0.f) return;
  const float scale = Mathf::Clamp01(gain) / peak;
  for (float& sample : samples) sample *= scale;
}

std::mutex bankMutex;
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>>& Bank() {
  static std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> bank;
  return bank;
}
}  // namespace

// The samples are made when something first plays or reads them: a headless peer, which
// plays nothing, makes none.
std::shared_ptr<AudioClip> SoundSynth::Make(const SoundRecipe& recipe) {
  // Uses the same formula that sizes the Voice, so the frame count given now matches the samples
  // made later.
  const int frames = static_cast<int>(Voice::Frames(recipe));
  // The recipe is captured by value because the callback may run after the caller's recipe is
  // gone.
  return AudioClip::CreateMadeOnUse(recipe.name, frames, 1, FREQUENCY, [recipe] {
    Voice voice(recipe);
    Synthesize(recipe, voice);
    Normalize(voice.samples, recipe.gain);
    return std::move(voice.samples);
  });
}

// The name alone is the key, so a recipe that reuses a name with other numbers gets the earlier
// clip. The lock covers both lookup and creation; otherwise two threads could each make a clip for
// one name.
std::shared_ptr<AudioClip> SoundBank::Clip(const SoundRecipe& recipe) {
  std::lock_guard lock(bankMutex);
  auto& clip = Bank()[recipe.name];
  if (!clip) clip = SoundSynth::Make(recipe);
  return clip;
}
