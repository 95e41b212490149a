#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdsEvent.h"
#include "engine/ads/AdsTypes.h"

class AdsKitSystem;

// One ad format of the kit (interstitial or rewarded): its events and its load and show.
// Events arrive on the peer's main thread at the start of a later frame, never inside the
// call that caused them.
class AdsFormat {
 public:
  AdsFormat(const AdsFormat&) = delete;
  AdsFormat& operator=(const AdsFormat&) = delete;

  AdsEvent<> OnAdLoaded;
  AdsEvent<AdsError> OnAdLoadFailed;
  AdsEvent<> OnAdOpening;
  AdsEvent<> OnAdOpened;
  AdsEvent<AdsError> OnAdOpenFailed;
  AdsEvent<> OnAdClosed;
  // No value when the network did not report one.
  AdsEvent<std::optional<AdsAdValue>> OnAdPayRevenue;

  void Load();
  // An empty placement shows the ad without one.
  void Show(std::string_view placement = {});
  bool IsLoaded() const { return loaded_; }
  // The placements shown so far, "" for none; what a test looks at.
  const std::vector<std::string>& shownPlacements() const { return shown_; }

 protected:
  explicit AdsFormat(AdsKitSystem& kit) : kit_(kit) {}
  virtual ~AdsFormat() = default;
  // Between opened and closed: the rewarded format pays its reward here.
  virtual void QueueWatched() {}
  AdsKitSystem& kit_;

 private:
  bool loaded_ = false;
  bool loading_ = false;
  std::vector<std::string> shown_;
};

class AdsInterstitial : public AdsFormat {
 public:
  explicit AdsInterstitial(AdsKitSystem& kit) : AdsFormat(kit) {}
};

class AdsRewarded : public AdsFormat {
 public:
  explicit AdsRewarded(AdsKitSystem& kit) : AdsFormat(kit) {}
  AdsEvent<> OnAdEarned;

 protected:
  void QueueWatched() override;
};
