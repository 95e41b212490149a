#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;

// An ambient clip now and then: first within a third of randomTime to randomTime, then
// every half to twice randomTime.
class RandomSoundOneShot : public Component {
 public:
  float randomTime = 60.f;
  Ref<AudioSource> aud;
  std::vector<std::shared_ptr<AudioClip>> clips;
  float timer = 0.f;

  void Start() override;
  void Update() override;
};
