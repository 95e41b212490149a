#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

// A sound held as PCM: float samples in -1..1, interleaved by channel. A playing backend
// uploads the samples when `revision` has moved since its last upload. A clip may make its
// samples only when they are first read, so that a sound made by the game costs nothing
// where nothing plays it.
class AudioClip {
 public:
  // The samples are cut to whole frames. Fewer than one channel or a frequency below 1 is
  // logged and gives no clip.
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<float> samples, int channels, int frequency);
  // A silent clip of `lengthSamples` frames.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip of `lengthSamples` frames whose samples `make` gives when they are first read, on
  // whichever thread reads them first; what it gives is cut or padded to the length.
  static std::shared_ptr<AudioClip> CreateMadeOnUse(std::string name, int lengthSamples, int channels, int frequency,
                                                    std::function<std::vector<float>()> make);

  std::string name;
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Frames: samples per channel.
  int samples() const { return frames_; }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const;
  uint64_t revision() const { return revision_; }

  // Copies interleaved samples from frame `offsetSamples` on; false when the range does
  // not fit in the clip.
  bool GetData(std::span<float> out, int offsetSamples) const;
  bool SetData(std::span<const float> samples, int offsetSamples);

 private:
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);
  void Make() const;

  mutable std::vector<float> data_;
  mutable std::function<std::vector<float>()> make_;
  mutable std::once_flag made_;
  int frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  uint64_t revision_ = 0;
};
