#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ads/AdsFormat.h"
#include "engine/ads/AdsKit.h"
#include "engine/core/Engine.h"

// The kit's state on one peer, and its queue of events, delivered at the start of the
// next frame on the peer's thread.
class AdsKitSystem : public EngineSystem {
 public:
  void Queue(std::function<void()> event) { queue_.push_back(std::move(event)); }
  void OnInput() override;

  AdsKitBehaviour behaviour;
  AdsKit::InitializationHandler initializationHandler;
  AdsBuildConfiguration buildConfiguration;
  bool coppa = false;
  bool gdpr = false;
  bool ccpa = false;
  std::string userId;
  bool initialized = false;
  bool initializing = false;
  AdsInterstitial interstitial{*this};
  AdsRewarded rewarded{*this};

 private:
  std::vector<std::function<void()>> queue_;
};
