/*
 * Adds a small turn each frame, scaled by the frame's time so that speed does not depend on frame
 * rate.
 */
#include "apps/client/demo/DemoSpin.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void DemoSpin::Update() {
  // With the step on the left, the axis is the world's vertical, even for a tilted object.
  transform().SetRotation(Quaternion::AngleAxis(degreesPerSecond * Time::deltaTime, Vector3::up) *
                          transform().rotation());
}
