/*
 * Checks that the ad kit answers its calls through events on a later frame, both on this platform,
 * where ads are unavailable, and with a behaviour set by the test that makes them available. The
 * fixture turns each event into a line of text in one shared list, so a single comparison covers
 * what happened and in which order. A test subscribes first, then calls the kit, then runs an
 * engine frame to have the events delivered.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsKit.h"
#include "engine/core/Engine.h"

namespace {
struct AdsTest : ::testing::Test {
  // Subscribes every event of both formats, recording its name in order.
  void Record() {
    // Both formats are cast to their common base, because the braced list needs a single element
    // type.
    for (AdsFormat* format :
         {static_cast<AdsFormat*>(&AdsKit::Interstitial()), static_cast<AdsFormat*>(&AdsKit::Rewarded())}) {
      const std::string kind = format == &AdsKit::Interstitial() ? "interstitial " : "rewarded ";
      // The label is local to the loop, so each handler keeps its own copy.
      format->OnAdLoaded.Subscribe([=, this] { events.push_back(kind + "loaded"); });
      format->OnAdLoadFailed.Subscribe(
          [=, this](const AdsError& e) { events.push_back(kind + "load failed: " + e.message); });
      format->OnAdOpening.Subscribe([=, this] { events.push_back(kind + "opening"); });
      format->OnAdOpened.Subscribe([=, this] { events.push_back(kind + "opened"); });
      format->OnAdOpenFailed.Subscribe(
          [=, this](const AdsError& e) { events.push_back(kind + "open failed: " + e.message); });
      format->OnAdClosed.Subscribe([=, this] { events.push_back(kind + "closed"); });
      format->OnAdPayRevenue.Subscribe([=, this](const std::optional<AdsAdValue>& value) {
        events.push_back(kind + "revenue " + (value ? value->placement : "none"));
      });
    }
    // Only the rewarded format has this event, so it is subscribed outside the shared loop.
    AdsKit::Rewarded().OnAdEarned.Subscribe([this] { events.push_back("rewarded earned"); });
    AdsKit::SetInitializationHandler(
        [this](const std::optional<AdsSdkConfiguration>& configuration, const std::optional<AdsError>& error) {
          // The error is read only when there is no configuration.
          events.push_back(configuration ? "initialised" : "initialisation failed: " + error->message);
        });
  }

  Engine engine;
  std::vector<std::string> events;
};

TEST_F(AdsTest, OnThisPlatformAdsReportThemselvesUnavailableThroughTheirEventsOnALaterFrame) {
  Record();
  AdsKit::SetCoppa(false);
  AdsKit::SetGdpr(true);
  AdsKit::SetCcpa(false);
  AdsKit::Initialize();
  AdsKit::Interstitial().Load();
  AdsKit::Rewarded().Show("REWAREDED_ENERGY_BOLT");
  // Nothing is reported from inside the calls themselves, so callers need not expect a handler to
  // run before a call returns.
  EXPECT_TRUE(events.empty());
  // A single frame delivers all three answers, in the order of the calls. Show fails for want of a
  // loaded ad, not with the platform message.
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"initialisation failed: ads are not available on this platform",
                                              "interstitial load failed: ads are not available on this platform",
                                              "rewarded open failed: no ad is loaded"}));
  EXPECT_FALSE(AdsKit::IsInitialized());
  EXPECT_TRUE(AdsKit::gdpr());
  EXPECT_FALSE(AdsKit::coppa());
}

TEST_F(AdsTest, AnAvailableKitPlaysARewardedAdThroughAllItsEvents) {
  Record();
  AdsKit::SetBehaviour({.available = true});
  AdsKit::Initialize();
  engine.Frame(1.f / 60.f);
  ASSERT_TRUE(AdsKit::IsInitialized());
  AdsKit::Rewarded().Load();
  // Loading is answered a frame later as well, so the ad counts as loaded only from here on.
  engine.Frame(1.f / 60.f);
  ASSERT_TRUE(AdsKit::Rewarded().IsLoaded());
  AdsKit::Rewarded().Show("REWAREDED_ENERGY_BOLT");
  // The whole showing runs within one frame. The reward comes before the close, and the revenue,
  // which carries the placement name, comes last.
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events,
            (std::vector<std::string>{"initialised", "rewarded loaded", "rewarded opening", "rewarded opened",
                                      "rewarded earned", "rewarded closed", "rewarded revenue REWAREDED_ENERGY_BOLT"}));
  EXPECT_EQ(AdsKit::Rewarded().shownPlacements(), std::vector<std::string>{"REWAREDED_ENERGY_BOLT"});
  // Showing uses the ad up; another one has to be loaded first.
  EXPECT_FALSE(AdsKit::Rewarded().IsLoaded());

  events.clear();
  // The kit stays available but has no ad to give, which fails with a different message from an
  // unavailable platform.
  AdsKit::SetBehaviour({.available = true, .fill = false});
  AdsKit::Interstitial().Load();
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(events, std::vector<std::string>{"interstitial load failed: no ad to show"});
}
}  // namespace
