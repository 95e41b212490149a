// The kit's ad events, one handler each, logged with the kit's tag.
#include "engine/ads/AdsKit.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "frontend/AdsManager.h"
#include "frontend/MenuControl.h"
#include "match/PlayCharge.h"

namespace {
void Say(const std::string& line) { Log::Info(std::string(AdsKit::logTag) + " " + line); }

// Both formats report revenue the same way but for the event's name.
void SayRevenue(const std::string& event, const std::optional<AdsAdValue>& value) {
  // An event may come without a value; it is logged as such, and the lines below can then rely on
  // having one.
  if (!value) {
    Say(event + " event received, adValue is null");
    return;
  }
  Say(event + " event received, adValue " + value->ToString());
  Say(event + " event received, adValue revenue " + NumberText::Shortest(value->revenue));
}

// A handler that runs only while the manager lives.
template <class... Args, class Fn>
auto While(const Ref<AdsManager>& self, Fn fn) {
  // The returned lambda copies the Ref and the function, so it outlives the call that subscribes
  // it, and it looks the manager up anew at each event. Events with a payload must name its type,
  // as in While<AdsError>, because it cannot be deduced from the lambda passed in.
  return [self, fn](const Args&... args) {
    if (AdsManager* ads = self.get()) fn(*ads, args...);
  };
}
}  // namespace

// Runs from the kit's success handler. The handlers are subscribed before the first load, so its
// result is not missed. An interstitial is loaded ahead of need: here, after a failed load and
// after each close.
void AdsManager::InitializeInterstitialAds() {
  const Ref<AdsManager> self = this;
  AdsInterstitial& ad = AdsKit::Interstitial();
  ad.OnAdLoaded.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnInterstitialAdLoadedEvent event received");
    // PlayInterstitialAd checks this flag every frame while it waits.
    ads.isInterstitialLoaded = true;
  }));
  ad.OnAdLoadFailed.Subscribe(While<AdsError>(self, [](AdsManager& ads, const AdsError& error) {
    Say("OnInterstitialAdLoadFailedEvent event received with error: " + error.ToString());
    ads.LoadInterstitialAd();
  }));
  ad.OnAdOpening.Subscribe(While(self, [](AdsManager&) { Say("OnInterstitialAdOpeningEvent event received"); }));
  ad.OnAdOpened.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnInterstitialAdOpenedEvent event received");
    // The notice goes as soon as the ad is open; closing calls DoneWithAD once more.
    ads.DoneWithAD();
  }));
  ad.OnAdOpenFailed.Subscribe(While<AdsError>(self, [](AdsManager& ads, const AdsError& error) {
    Say("OnInterstitialAdOpenFailedEvent event received with error: " + error.ToString());
    // PlayInterstitialAd has already finished after its Show call, so this event has to end the
    // flow and lower the notice.
    ads.DoneWithAD();
  }));
  ad.OnAdClosed.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnInterstitialAdClosedEvent event received");
    // Also clears isInterstitialLoaded, so the next interstitial waits for a fresh ad instead of
    // showing the used one.
    ads.LoadInterstitialAd();
    ads.DoneWithAD();
  }));
  ad.OnAdPayRevenue.Subscribe(While<std::optional<AdsAdValue>>(
      self, [](AdsManager&, const std::optional<AdsAdValue>& value) { SayRevenue("OnInterstitialAdPayRevenueEvent", value); }));
  LoadInterstitialAd();
}

// Loads nothing itself, unlike the interstitial setup: a rewarded ad is fetched when LoadRewardAd
// is called, and a failed load ends the flow without another try.
void AdsManager::InitializeRewardedAds() {
  const Ref<AdsManager> self = this;
  AdsRewarded& ad = AdsKit::Rewarded();
  ad.OnAdLoaded.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnRewardAdLoadedEvent event received");
    // Nothing else calls ShowRewardedAds, so a finished load is what puts the ad on screen.
    ads.ShowRewardedAds(REWAREDED_ENERGY_BOLT);
  }));
  ad.OnAdLoadFailed.Subscribe(While<AdsError>(self, [](AdsManager& ads, const AdsError& error) {
    Say("OnRewardAdLoadFailedEvent event received with error: " + error.ToString());
    ads.DoneWithAD();
  }));
  ad.OnAdOpening.Subscribe(While(self, [](AdsManager&) { Say("OnRewardAdOpeningEvent event received"); }));
  ad.OnAdOpened.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnRewardAdOpenedEvent event received");
    ads.DoneWithAD();
  }));
  ad.OnAdOpenFailed.Subscribe(While<AdsError>(self, [](AdsManager& ads, const AdsError& error) {
    Say("OnRewardAdOpenFailedEvent event received with error: " + error.ToString());
    ads.DoneWithAD();
  }));
  ad.OnAdClosed.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnRewardAdClosedEvent event received");
    ads.DoneWithAD();
  }));
  ad.OnAdEarned.Subscribe(While(self, [](AdsManager& ads) {
    Say("OnRewardAdEarnedEvent event received");
    // Granted on the earned event and not on closing, so an ad closed without it gives nothing.
    // The reward comes before the menu's check, which can then see the new charge, and outside the
    // null test, so it counts even when the menu is gone.
    PlayCharge::AdReward();
    if (MenuControl* menu = MenuControl::Instance) menu->CheckPlayCharge();
    ads.DoneWithAD();
  }));
  ad.OnAdPayRevenue.Subscribe(While<std::optional<AdsAdValue>>(
      self, [](AdsManager&, const std::optional<AdsAdValue>& value) { SayRevenue("OnRewardAdPayRevenueEvent", value); }));
}
