/*
 * Scales the axis readings by the frame's length, so speed counts units a second at any frame
 * rate.
 */
#include "world/MoveAround.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

void MoveAround::Update() {
  const Vector3 axes(Input::GetAxis("Horizontal"), 0.f, Input::GetAxis("Vertical"));
  transform().Translate(axes * (speed * Time::deltaTime));
}
