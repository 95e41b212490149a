#pragma once
#include <vector>

#include "engine/audio/AudioBackend.h"

// The backend of headless peers: silent. When asked to record (tests do), it keeps every
// play in order so that they can read what was played, where, how loud and when; a server
// or headless client running for hours keeps none.
class NullAudioBackend : public AudioBackend {
 public:
  void OnPlay(const AudioPlayRecord& record) override {
    if (recordsPlays) plays.push_back(record);
  }

  bool recordsPlays = false;
  std::vector<AudioPlayRecord> plays;
};
