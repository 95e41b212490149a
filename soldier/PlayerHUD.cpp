#include "soldier/PlayerHUD.h"

#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

void PlayerHUD::Setup() {
  if (const Object* screen = Object::Find(BLACK_SCREEN)) blackScreen = screen->GetComponent<CanvasGroup>();
  SetBlackScreen(blackScreenAlpha_);
}

void PlayerHUD::SetBlackScreen(float alpha) {
  blackScreenAlpha_ = Mathf::Clamp01(alpha);
  if (CanvasGroup* screen = blackScreen.get()) screen->alpha = blackScreenAlpha_;
}
