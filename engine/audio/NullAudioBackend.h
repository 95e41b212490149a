#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

// The backend of headless peers: silent, it keeps every play in order so tests can read
// what was played, where, how loud and when.
class NullAudioBackend : public AudioBackend {
 public:
  void OnPlay(const AudioPlayRecord& record) override { plays.push_back(record); }

  std::vector<AudioPlayRecord> plays;
};
