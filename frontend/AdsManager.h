#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"

// The ads of a phone, one instance for the whole run: an interstitial on the menu after a
// long enough match and after a map download, and a rewarded ad that refills play energy.
// It starts the kit once the internet proves reachable and shows the menu's ad notice while
// an ad is on its way. Off phones it only says that it skipped.
class AdsManager : public Component {
 public:
  static inline thread_local AdsManager* Instance = nullptr;
  static constexpr std::string_view INTERSTITIAL_SESSION_COMPLETE = "INTERSTITIAL_SESSION_COMPLETE";
  static constexpr std::string_view INTERSTITIAL_DOWNLOAD_MAP = "INTERSTITIAL_DOWNLOAD_MAP";
  static constexpr std::string_view REWAREDED_ENERGY_BOLT = "REWAREDED_ENERGY_BOLT";
  static constexpr std::string_view PLAYED_ENOUGH = "PLAYED_ENOUGH";
  static constexpr float REACHABILITY_TIMEOUT = 5.f;
  static constexpr float SLOW_UPDATE_SECONDS = 0.5f;
  static constexpr float INTERSTITIAL_DELAY = 0.5f;
  static constexpr float INTERSTITIAL_TIMEOUT = 6.f;

  // A web host whose answer shows that the internet can be reached.
  std::string reachabilityLink;

  bool IsInitialized() const { return isInitialized; }
  // Unless an ad is on its way already.
  void ShowInterstitialAds(std::string_view adPlacement);
  // Shows the rewarded ad once it has loaded.
  void LoadRewardAd();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Routine ProbeReachability();
  void InitializeAds();
  void InitializeInterstitialAds();
  void LoadInterstitialAd();
  void InitializeRewardedAds();
  void ShowRewardedAds(std::string_view adPlacement);
  Routine PlayInterstitialAd(std::string _placement);
  void SlowUpdate();
  void DoneWithAD();
  void ShowHeadsUp(bool shown) const;
  bool HeadsUpShown() const;
  bool IsInstance() const { return Instance == this; }

  bool isInitialized = false;
  bool isInterstitialLoaded = false;
  float slowUpdateTimer = 0.f;
  int adStatAnimate = 0;
};
