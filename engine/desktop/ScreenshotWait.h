#pragma once
#include <functional>

// When a screenshot is due: never before `ready` has held on a frame, then once `afterSeconds`
// of game time have passed since. That time is unscaled and counts a frame as at most
// Time::maximumDeltaTime, as the game's own waits do, so a machine too busy to keep up takes
// more frames to the picture, never fewer. What makes a frame ready is the program's to say.
class ScreenshotWait {
 public:
  // An empty `ready` holds at once.
  ScreenshotWait(std::function<bool()> ready, float afterSeconds);

  // The frame just drawn, `unscaledSeconds` after the one before; true when the picture is due.
  bool Frame(float unscaledSeconds);
  // Whether `ready` has held yet.
  bool counting() const { return counting_; }

 private:
  std::function<bool()> ready_;
  double left_;
  bool counting_ = false;
};
