#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ads/AdsFormat.h"
#include "engine/ads/AdsTypes.h"

// How the kit behaves. On this platform there is no ad network: initialisation reports
// that ads are not available and every load fails with that reason. Tests that play a
// phone's ad flow make the kit available; it then fills every load (unless `fill` is off)
// and a shown ad runs opening, opened, (earned,) closed and revenue paid.
struct AdsKitBehaviour {
  bool available = false;
  bool fill = true;
  std::string countryCode = "US";
  double revenuePerAd = 0.01;
};

// The advertising kit of the current peer.
struct AdsKit {
  static constexpr std::string_view logTag = "[AdsKit]";

  // A configuration on success; none and an error otherwise.
  using InitializationHandler =
      std::function<void(const std::optional<AdsSdkConfiguration>&, const std::optional<AdsError>&)>;
  static void SetInitializationHandler(InitializationHandler handler);
  static void SetBuildConfiguration(const AdsBuildConfiguration& configuration);
  static AdsBuildConfiguration buildConfiguration();

  // Privacy flags: a child-directed user (COPPA), consent given (GDPR), do not sell (CCPA).
  static void SetCoppa(bool value);
  static void SetGdpr(bool value);
  static void SetCcpa(bool value);
  static bool coppa();
  static bool gdpr();
  static bool ccpa();
  static void SetUserId(std::string_view userId);
  static std::string userId();

  // The handler hears the result on a later frame.
  static void Initialize();
  static bool IsInitialized();

  static AdsInterstitial& Interstitial();
  static AdsRewarded& Rewarded();

  static void SetBehaviour(const AdsKitBehaviour& behaviour);
};
