#pragma once
#include "engine/core/Component.h"

// Where the peer hears from: the most recently enabled listener. The master volume and the
// pause switch belong to the peer, not to one listener.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float volume);
  // While paused, no source advances and delayed plays wait.
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};
