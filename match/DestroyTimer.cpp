/*
 * Waits for the watched component's reference to read empty, then schedules its own object's
 * removal once.
 */
#include "match/DestroyTimer.h"

#include "engine/core/Object.h"

void DestroyTimer::Destroy(Component* watched, float delay) {
  watched_ = watched;
  delay_ = delay;
  watching_ = true;
}

void DestroyTimer::Update() {
  if (!watching_ || watched_) return;
  // Disarmed first, so later frames during the delay do not schedule the removal again.
  watching_ = false;
  Object::Destroy(&gameObject(), delay_);
}
