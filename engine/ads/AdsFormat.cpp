/*
 * Plays an ad's load and show cycle with two flags and queued events. A queued event sets the
 * loaded flag, Show spends it, and handlers hear events in the order they were queued here.
 */
#include "engine/ads/AdsFormat.h"

#include "engine/ads/AdsKitSystem.h"

namespace {
AdsError LoadError(const AdsKitSystem& kit) {
  if (!kit.behaviour.available) return {AdsErrorCode::NotAvailable, "ads are not available on this platform"};
  if (!kit.initialized) return {AdsErrorCode::NotInitialized, "the ads kit is not initialised"};
  return {AdsErrorCode::NoFill, "no ad to show"};
}
}  // namespace

void AdsFormat::Load() {
  if (loaded_ || loading_) return;
  if (!kit_.behaviour.available || !kit_.initialized || !kit_.behaviour.fill) {
    // The reason is worked out now and captured by value, so a kit change before delivery doesn't
    // alter it.
    kit_.Queue([this, error = LoadError(kit_)] { OnAdLoadFailed.Invoke(error); });
    return;
  }
  loading_ = true;
  kit_.Queue([this] {
    loading_ = false;
    loaded_ = true;
    OnAdLoaded.Invoke();
  });
}

void AdsFormat::Show(std::string_view placement) {
  if (!loaded_) {
    kit_.Queue([this] { OnAdOpenFailed.Invoke(AdsError{AdsErrorCode::NotLoaded, "no ad is loaded"}); });
    return;
  }
  // Cleared at once, not when the ad closes: a second Show fails as not loaded, while Load may
  // already fetch the next ad.
  loaded_ = false;
  shown_.emplace_back(placement);
  AdsAdValue value;
  value.placement = std::string(placement);
  value.network = "stand-in";
  value.revenue = kit_.behaviour.revenuePerAd;
  kit_.Queue([this] { OnAdOpening.Invoke(); });
  kit_.Queue([this] { OnAdOpened.Invoke(); });
  QueueWatched();
  kit_.Queue([this] { OnAdClosed.Invoke(); });
  kit_.Queue([this, value] { OnAdPayRevenue.Invoke(std::optional<AdsAdValue>(value)); });
}

void AdsRewarded::QueueWatched() {
  kit_.Queue([this] { OnAdEarned.Invoke(); });
}
