/*
 * Animates on two clocks: growth and rise use real time, the fade game time.
 */
#include "match/ScreenMessage.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

void ScreenMessage::Update() {
  const float grow = std::clamp(Time::unscaledDeltaTime * 15.f, 0.f, 1.f);
  transform().SetLocalScale(Vector3::Lerp(transform().localScale(), Vector3::one, grow));
  if (fadeTimer < 1.f)
    transform().SetLocalPosition(transform().localPosition() +
                                 transform().localRotation() * Vector3::up * (1024.f * Time::unscaledDeltaTime));
  // From 5 at 5 per second, the alpha stays full for 0.8 seconds and falls in the last 0.2.
  fadeTimer -= 5.f * Time::deltaTime;
  if (CanvasGroup* group = cg.get()) group->alpha = std::clamp(fadeTimer, 0.f, 1.f);
  if (fadeTimer < 0.f) Object::Destroy(&gameObject());
}
