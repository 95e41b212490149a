/*
 * Starts the ad kit on phones and runs the two ad flows. Start probes a web address, and if that
 * brings no error InitializeAds registers a result handler and starts the kit; on success the
 * handler sets up both ad formats and lets SlowUpdate begin its work. SlowUpdate then launches an
 * interstitial whenever PlayedEnough is stored, and the flows end in DoneWithAD. The menu's notice
 * doubles as the flag that an ad is on its way.
 */
#include "frontend/AdsManager.h"

#include "engine/ads/AdsKit.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/web/WebRequest.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"

namespace {
void Say(const std::string& line) { Log::Info(std::string(AdsKit::logTag) + " " + line); }
}  // namespace

void AdsManager::Awake() {
  // A second manager gives up its object without claiming Instance. Start and Update test
  // IsInstance, so the duplicate stays idle for as long as it still exists.
  if (Instance && Instance != this) {
    Object::Destroy(&gameObject());
    return;
  }
  Instance = this;
  Object::DontDestroyOnLoad(&gameObject());
}

void AdsManager::OnDestroy() {
  // The test keeps a dying duplicate from clearing the pointer to the manager that stays.
  if (Instance == this) Instance = nullptr;
}

void AdsManager::Start() {
  if (!IsInstance()) return;
  if (!Application::isMobilePlatform()) {
    Say("ad init skipped.");
    return;
  }
  StartRoutine(ProbeReachability());
}

// Suspends until the request has ended. There is one probe per start: after an error the kit is
// not started and isInitialized stays false.
Routine AdsManager::ProbeReachability() {
  WebRequest probe = WebRequest::Head(reachabilityLink, REACHABILITY_TIMEOUT);
  co_await probe;
  if (!probe.error().empty()) {
    Say("no internet.");
    co_return;
  }
  Say("initializing ADs..");
  InitializeAds();
}

void AdsManager::InitializeAds() {
  // The handler holds a Ref instead of the bare pointer because the kit may call it after the
  // manager is gone; get() then gives null and it returns.
  const Ref<AdsManager> self = this;
  AdsKit::SetInitializationHandler(
      [self](const std::optional<AdsSdkConfiguration>& configuration, const std::optional<AdsError>& error) {
        AdsManager* ads = self.get();
        if (!ads) return;
        if (!configuration) {
          Say("OnSdkInitializationEvent, failed: " + (error ? error->ToString() : std::string()));
          return;
        }
        Say("OnSdkInitializationEvent, success: " + configuration->ToString());
        AdsKit::SetUserId(Application::deviceUniqueIdentifier);
        ads->InitializeInterstitialAds();
        ads->InitializeRewardedAds();
        // Set last, so SlowUpdate starts no ad before both formats have their event handlers.
        ads->isInitialized = true;
      });
  AdsPrivacyDialogConfiguration dialog;
  dialog.titleBackgroundColor = {1.f, 1.f, 1.f, 1.f};
  dialog.titleTextColor = {0.f, 0.f, 0.f, 1.f};
  dialog.contentBackgroundColor = {1.f, 1.f, 1.f, 1.f};
  dialog.contentTextColor = {0.f, 0.f, 0.f, 1.f};
  dialog.buttonBackgroundColor = {1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
  dialog.buttonTextColor = {1.f, 1.f, 1.f, 1.f};
  AdsBuildConfiguration build;
  build.userPrivacyDialogEnabled = false;
  build.privacyDialog = dialog;
  build.appTrackingAuthorizationRequest = true;
  AdsKit::SetBuildConfiguration(build);
  AdsKit::SetCoppa(false);
  AdsKit::SetGdpr(true);
  AdsKit::SetCcpa(false);
  AdsKit::Initialize();
}

void AdsManager::Update() {
  if (!IsInstance()) return;
  // Unscaled time keeps the ticks half a second apart even while the menu runs at a time scale of
  // 0.1.
  slowUpdateTimer -= Time::unscaledDeltaTime;
  if (slowUpdateTimer >= 0.f) return;
  slowUpdateTimer = SLOW_UPDATE_SECONDS;
  SlowUpdate();
}

bool AdsManager::HeadsUpShown() const {
  const MenuControl* menu = MenuControl::Instance;
  const Object* notice = menu ? menu->adHeadsUp.get() : nullptr;
  return notice && notice->activeSelf();
}

void AdsManager::ShowHeadsUp(bool shown) const {
  const MenuControl* menu = MenuControl::Instance;
  if (Object* notice = menu ? menu->adHeadsUp.get() : nullptr) notice->SetActive(shown);
}

void AdsManager::SlowUpdate() {
  MenuControl* menu = MenuControl::Instance;
  if (!isInitialized || !menu || !menu->adHeadsUp) return;
  if (!HeadsUpShown() && GameSettings::PlayedEnough.Stored()) ShowInterstitialAds(INTERSTITIAL_SESSION_COMPLETE);
  // Asked again because the line above may just have raised the notice.
  if (!HeadsUpShown()) return;
  // Counts 0, 1, 2, 3 and back to 0, so the text ends in none to three dots.
  adStatAnimate = adStatAnimate + 1 >= 4 ? 0 : adStatAnimate + 1;
  menu->SetAdsStat("Loading ad" + std::string(static_cast<size_t>(adStatAnimate), '.'));
}

void AdsManager::ShowInterstitialAds(std::string_view adPlacement) {
  if (MenuControl::Instance && HeadsUpShown()) return;
  // The coroutine gets its own string, since the caller's view may be gone by the time the waits
  // are over.
  StartRoutine(PlayInterstitialAd(std::string(adPlacement)));
}

Routine AdsManager::PlayInterstitialAd(std::string _placement) {
  ShowHeadsUp(true);
  co_await WaitRealtime(INTERSTITIAL_DELAY);
  float timeout = INTERSTITIAL_TIMEOUT;
  // Waits up to 6 unscaled seconds, after the half-second delay, for the loaded event to set the
  // flag. Giving up goes through DoneWithAD, or the notice would stay and block later
  // interstitials.
  while (!isInterstitialLoaded) {
    timeout -= Time::unscaledDeltaTime;
    if (timeout <= 0.f) {
      DoneWithAD();
      co_return;
    }
    co_await NextFrame();
  }
  // The notice is left up here; the opened, open-failed or closed event takes it down.
  AdsKit::Interstitial().Show(_placement);
}

void AdsManager::LoadInterstitialAd() {
  // Cleared before Load, so that a loaded event arriving during the call is not overwritten.
  isInterstitialLoaded = false;
  AdsKit::Interstitial().Load();
}

void AdsManager::LoadRewardAd() {
  // The raised notice also keeps ShowInterstitialAds from starting an interstitial while the
  // rewarded ad loads on the menu.
  ShowHeadsUp(true);
  AdsKit::Rewarded().Load();
}

void AdsManager::ShowRewardedAds(std::string_view adPlacement) { AdsKit::Rewarded().Show(adPlacement); }

// Every ad flow ends here, also more than once for one ad. The menu's slow motion comes back
// only where the menu is: an ad that ends after the player has left it leaves the match's
// time alone.
void AdsManager::DoneWithAD() {
  if (MenuControl::Instance) Time::timeScale = 0.1f;
  ShowHeadsUp(false);
  // Uses up the stored mark; otherwise the next slow tick would start another interstitial for it.
  // A repeated call finds nothing to delete.
  if (GameSettings::PlayedEnough.Stored()) GameSettings::PlayedEnough.Delete();
}
