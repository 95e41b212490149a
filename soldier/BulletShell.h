#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AudioClip;
class AudioSource;
class Rigidbody;
struct Collision;

// A pooled cartridge case: its body, the source and clips of its landing clink, and how long
// it has left (3 to 6 s after each launch).
class BulletShell : public Component {
 public:
  Ref<Rigidbody> _rigid;
  Ref<AudioSource> source;
  std::vector<std::shared_ptr<AudioClip>> sounds;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The first landing clinks, once a launch.
  void OnCollisionEnter(const Collision& collision) override;

 private:
  bool playedsound = false;
  float deathTimer = 0.f;
};
