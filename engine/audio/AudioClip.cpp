/*
 * Builds clips of interleaved float samples and copies ranges in and out of them. The factories
 * that take a length go through the Create that takes samples, which checks the format before the
 * constructor divides by the channel count. A clip made on use starts with an empty buffer and a
 * fixed frame count, and the accessors that touch samples call Make first to fill it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/core/Log.h"

AudioClip::AudioClip(std::string n, std::vector<float> data, int channels, int frequency)
    : name(std::move(n)),
      data_(std::move(data)),
      frames_(static_cast<int>(data_.size()) / channels),
      channels_(channels),
      frequency_(frequency) {}

std::shared_ptr<AudioClip> AudioClip::CreateMadeOnUse(std::string name, int lengthSamples, int channels,
                                                      int frequency, std::function<std::vector<float>()> make) {
  std::shared_ptr<AudioClip> clip = Create(std::move(name), std::vector<float>(), channels, frequency);
  if (!clip) return nullptr;
  // The constructor counted 0 frames from the empty buffer. Setting the count here makes samples()
  // and length() right before the samples exist.
  clip->frames_ = std::max(0, lengthSamples);
  clip->make_ = std::move(make);
  return clip;
}

void AudioClip::Make() const {
  // Threads that read at the same moment wait here for one fill. If the function throws, the flag
  // stays unset and the next read tries again.
  std::call_once(made_, [this] {
    if (!make_) return;
    data_ = make_();
    data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0.f);
    make_ = nullptr;
  });
}

const std::vector<float>& AudioClip::data() const {
  Make();
  return data_;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                                             int frequency) {
  if (channels < 1 || frequency < 1) {
    Log::Error("[AudioClip] " + name + ": needs at least one channel and a frequency above 0");
    return nullptr;
  }
  // Whole-number division drops a partial last frame: 7 samples in 2 channels become 6.
  samples.resize(samples.size() / static_cast<size_t>(channels) * static_cast<size_t>(channels));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  // A channel count below 1 gives no samples here and is left for the other Create to refuse.
  const size_t count = lengthSamples > 0 && channels > 0 ? static_cast<size_t>(lengthSamples) * channels : 0;
  return Create(std::move(name), std::vector<float>(count, 0.f), channels, frequency);
}

bool AudioClip::GetData(std::span<float> out, int offsetSamples) const {
  Make();
  const size_t start = static_cast<size_t>(std::max(0, offsetSamples)) * channels_;
  // The offset counts frames but the span counts single floats: in a stereo clip of 10 frames,
  // offset 8 leaves room for 4.
  if (offsetSamples < 0 || start + out.size() > data_.size()) return false;
  std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(start), out.size(), out.begin());
  return true;
}

bool AudioClip::SetData(std::span<const float> samples, int offsetSamples) {
  Make();
  const size_t start = static_cast<size_t>(std::max(0, offsetSamples)) * channels_;
  if (offsetSamples < 0 || start + samples.size() > data_.size()) return false;
  std::copy(samples.begin(), samples.end(), data_.begin() + static_cast<std::ptrdiff_t>(start));
  // Moves only on a successful write, so a refused one causes no new upload.
  ++revision_;
  return true;
}
