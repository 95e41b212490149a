/*
 * Shows how many bolts the player has on the play button and runs the panel that offers ways to
 * get more. FindBoltControls looks the controls up by child index, and both other entry points
 * that use them call it first. CheckPlayCharge lets PlayCharge::Check run before it reads the
 * count, then redraws the icon, the number and the wait label from it. The listeners added by
 * SetUpBoltPurchase lead back to CheckPlayCharge, apart from the buy button's, which closes the
 * panel and asks for a reward ad.
 */
#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/AdsManager.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuPanelRules.h"
#include "match/GameUtility.h"

namespace {
const Color kWarningTint{1.f, 0.1f, 0.f, 0.5f};
const Color kEmptyIcon{1.f, 0.2f, 0.1f, 1.f};
const Color kChargedIcon{1.f, 0.7f, 0.1f, 1.f};
}  // namespace

// Can be called repeatedly: controls already found are not looked up again. The wait button is the
// last one fetched, so its presence stands for the whole panel having been searched.
void MenuControl::FindBoltControls() {
  if (Button* button = playChargeButton.get(); button && !playChargeWarnImg)
    playChargeWarnImg = ChildComponent<Image>(button->transform(), 0);
  Object* panel = playChargePurchasePanel.get();
  if (!panel || playChargeWaitButton) return;
  playChargeExitButton = panel->GetComponent<Button>();
  Transform* buttons = panel->transform().childCount() > 0 ? panel->transform().GetChild(0) : nullptr;
  if (!buttons) return;
  playChargeBuyButton = ChildComponent<Button>(*buttons, 0);
  playChargeWaitButton = ChildComponent<Button>(*buttons, 1);
}

void MenuControl::CheckPlayCharge(PlayCharge::Clock::time_point now) {
  FindBoltControls();
  PlayCharge::Check(now);
  const int bolts = GameUtility::PlayChargeBolt();
  if (bolts == 0) {
    Log::Info("[bolt] not enough bolt for multiplayer.");
    if (Image* warning = playChargeWarnImg.get()) warning->color = kWarningTint;
  }
  if (Button* button = playChargeButton.get()) {
    if (Image* icon = ChildComponent<Image>(button->transform(), 2)) icon->color = bolts == 0 ? kEmptyIcon : kChargedIcon;
    if (Text* count = ChildComponent<Text>(button->transform(), 3)) count->text = std::to_string(bolts);
  }
  // The label counts down from 24 hours: with 5 hours passed, WaitLabel is given 19.
  if (Button* wait = playChargeWaitButton.get())
    if (Text* label = ChildComponent<Text>(wait->transform(), 1))
      label->text = MenuPanelRules::WaitLabel(24 - PlayCharge::HoursPassed(now));
}

void MenuControl::ToggleBoltPanel() {
  if (Object* panel = playChargePurchasePanel.get()) panel->SetActive(!panel->activeSelf());
}

// Meant to run once. A second call would add the listeners again, and two toggles on one press
// would leave the panel as it was.
void MenuControl::SetUpBoltPurchase() {
  FindBoltControls();
  const auto toggleAndCheck = [this] {
    ToggleBoltPanel();
    CheckPlayCharge();
  };
  if (Button* button = playChargeButton.get()) button->onClick.AddListener(toggleAndCheck);
  if (Button* exit = playChargeExitButton.get()) exit->onClick.AddListener(toggleAndCheck);
  // Without ads (off phones, or the kit not ready) the button only closes the panel.
  if (Button* buy = playChargeBuyButton.get())
    buy->onClick.AddListener([this] {
      ToggleBoltPanel();
      if (AdsManager* ads = AdsManager::Instance; ads && ads->IsInitialized()) ads->LoadRewardAd();
    });
  if (Button* wait = playChargeWaitButton.get()) {
    wait->onClick.AddListener([this] {
      // The reward is applied before the check so that the redraw shows the count it leaves.
      PlayCharge::WaitReward(PlayCharge::Clock::now(), Application::isMobilePlatform());
      CheckPlayCharge();
    });
    // Waiting is offered only to a player below ENOUGH_BOLTS, judged by the count at the time of
    // setup.
    wait->gameObject().SetActive(GameUtility::PlayChargeBolt() < PlayCharge::ENOUGH_BOLTS);
  }
}
