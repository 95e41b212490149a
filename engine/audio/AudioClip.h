#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// A sound held as PCM: float samples in -1..1, interleaved by channel. A playing backend
// uploads the samples when `revision` has moved since its last upload.
class AudioClip {
 public:
  // The samples are cut to whole frames. Fewer than one channel or a frequency below 1 is
  // logged and gives no clip.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);
  // A silent clip of `lengthSamples` frames.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);

  std::string name;
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames: samples per channel.
  int samples() const { return static_cast<int>(data_.size()) / channels_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  uint64_t revision() const { return revision_; }

  // Copies interleaved samples from frame `offsetSamples` on; false when the range does
  // not fit in the clip.
  bool GetData(std::span<float> out, int offsetSamples) const;
  bool SetData(std::span<const float> samples, int offsetSamples);

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
  std::vector<float> data_;
  int channels_ = 1;
  int frequency_ = 44100;
  uint64_t revision_ = 0;
};
