/*
 * Turns a status and a progress pair into the panel's visibility, the bar's fill and the text,
 * skipping a widget that is not linked.
 */
#include "match/LoadingUI.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LoadingUI::Loading(std::string_view status, float current, float max) {
  isShowing = !status.empty();
  if (Image* bar = loadingBar.get()) {
    if (Transform* panel = bar->transform().parent()) panel->gameObject().SetActive(isShowing);
    bar->SetFillAmount(current / (max == 0.f ? 1.f : max));
  }
  if (Text* text = loadingStatus.get()) text->text = std::string(status);
}
