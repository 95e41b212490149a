#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;

// A clip when its object hits something, pitched a little at random and with the time scale;
// with playOnce only at the first contact of its life.
class SoundOnImpact : public Component {
 public:
  bool playOnce = false;
  bool playedOnce = false;
  Ref<AudioSource> source;
  std::vector<std::shared_ptr<AudioClip>> sounds;

  void OnCollisionEnter(const Collision& collision) override;
};
