#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;
class Rigidbody;

// A pooled cartridge case: its body, the source and clips of its landing clink, and how long
// it has left.
class BulletShell : public Component {
 public:
  Ref<Rigidbody> _rigid;
  Ref<AudioSource> source;
  std::vector<std::shared_ptr<AudioClip>> sounds;

 private:
  bool playedsound = false;
  float deathTimer = 0.f;
};
