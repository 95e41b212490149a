// The ads flow of the shipped menu: skipped off phones; on a phone, with the kit's stand-in
// filling or refusing ads, the end-of-match interstitial and the rewarded refill.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ads/AdsKit.h"
#include "engine/core/Application.h"
#include "engine/core/ChildComponent.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/AdsManager.h"
#include "frontend/GameSettings.h"
#include "tests/frontend/OnlineMenu.h"

namespace {
struct AdsFlow : OnlineMenu {
  void SetUp() override {
    OnlineMenu::SetUp();
    // The reachability probe's host.
    service.Script("GET", "/", {200, "ok"});
  }
  void TearDown() override {
    // The platform is static and outlives the fixture, so a phone setting would carry over into
    // later tests of the same process.
    Application::platform = RuntimePlatform::Desktop;
    OnlineMenu::TearDown();
  }
  MenuControl& OpenPhoneMenu(bool fill = true) {
    // Platform and kit behaviour are set before the menu opens, so they are in force when its ads
    // flow starts. With fill false the kit refuses every ad.
    Application::platform = RuntimePlatform::Phone;
    AdsKit::SetBehaviour({.available = true, .fill = fill});
    return OpenMenu();
  }
  static bool HeadsUp(const MenuControl& menu) { return menu.adHeadsUp->activeSelf(); }
  static std::string HeadsUpText(const MenuControl& menu) {
    return ChildComponent<Text>(*menu.adHeadsUp->transform().GetChild(0), 0)->text;
  }
};

TEST_F(AdsFlow, OffPhonesTheKitIsSkippedOnceAndNoAdIsEverPending) {
  // Stores the flag that brings up an interstitial on a phone, so its absence here comes from the
  // platform and not from a missing flag.
  GameSettings::PlayedEnough.Write(1);
  MenuControl& menu = OpenMenu();
  Step(120);
  // Loads the scene again to see whether a second menu starts the kit anew. From here on the test
  // goes through MenuControl::Instance, as the earlier reference belongs to the first menu.
  SceneManager::LoadScene(1);
  ASSERT_TRUE(StepUntil([] { return MenuControl::Instance != nullptr; }));
  Step(120);
  EXPECT_EQ(CountLogged("[AdsKit] ad init skipped."), 1) << "one ads object lives for the whole run";
  EXPECT_FALSE(HeadsUp(*MenuControl::Instance));
  EXPECT_TRUE(GameSettings::PlayedEnough.Stored());
  EXPECT_TRUE(RequestsFor("/").empty()) << "nothing probes the internet off phones";
  (void)menu;
}

TEST_F(AdsFlow, AfterALongMatchTheMenuShowsTheNoticeThenTheInterstitialAndForgetsTheFlag) {
  GameSettings::PlayedEnough.Write(1);
  MenuControl& menu = OpenPhoneMenu();
  // Steps with real pauses, because the reachability probe travels over a socket. The later waits
  // need only frames.
  ASSERT_TRUE(StepUntilReal([&] { return HeadsUp(menu); }));
  EXPECT_TRUE(Logged("[AdsKit] initializing ADs.."));
  EXPECT_TRUE(Logged("[AdsKit] OnSdkInitializationEvent, success: "));
  EXPECT_EQ(AdsKit::userId(), Application::deviceUniqueIdentifier);
  EXPECT_TRUE(AdsKit::gdpr() && !AdsKit::coppa() && !AdsKit::ccpa());
  Step(31);
  EXPECT_TRUE(HeadsUpText(menu).starts_with("Loading ad")) << HeadsUpText(menu);
  ASSERT_TRUE(StepUntil([&] { return !AdsKit::Interstitial().shownPlacements().empty(); }, 60));
  EXPECT_EQ(AdsKit::Interstitial().shownPlacements(), std::vector<std::string>{"INTERSTITIAL_SESSION_COMPLETE"});
  ASSERT_TRUE(StepUntil([&] { return !HeadsUp(menu); }, 10)) << "the notice closes when the ad opens";
  EXPECT_FALSE(GameSettings::PlayedEnough.Stored());
  // Two more seconds of frames would give a second interstitial time to appear if the flag were
  // still acted on.
  Step(120);
  EXPECT_EQ(AdsKit::Interstitial().shownPlacements().size(), 1u) << "one interstitial a long match";
  EXPECT_TRUE(AdsKit::Interstitial().IsLoaded()) << "the next one is loaded after the close";
}

TEST_F(AdsFlow, AnInterstitialThatNeverLoadsIsRequestedAgainAndGivenUpAfterItsTimeout) {
  GameSettings::PlayedEnough.Write(1);
  MenuControl& menu = OpenPhoneMenu(false);
  ASSERT_TRUE(StepUntilReal([&] { return HeadsUp(menu); }));
  // The dots cycle every half second.
  std::vector<std::string> texts;
  // Four looks half a second apart cover one full cycle of the dots, whatever text it began with.
  // That unknown start is why the texts are sorted before comparing.
  for (int i = 0; i < 4; ++i) {
    Step(30);
    texts.push_back(HeadsUpText(menu));
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Loading ad", "Loading ad.", "Loading ad..", "Loading ad..."}));
  // At least three failures by now show that a refused load is asked for again.
  EXPECT_GT(CountLogged("OnInterstitialAdLoadFailedEvent event received with error: "), 2);
  // With the 120 frames stepped above this makes 380, about 6.3 s at 60 a second. The 60 frames
  // allowed next carry it past 6.5 s, which is frame 390.
  Step(60 * 4 + 20);
  EXPECT_TRUE(HeadsUp(menu)) << "6.5 s have not passed";
  ASSERT_TRUE(StepUntil([&] { return !HeadsUp(menu); }, 60));
  // The flag is cleared although no ad was shown, so giving up does not leave it for the next
  // menu.
  EXPECT_FALSE(GameSettings::PlayedEnough.Stored());
  EXPECT_TRUE(AdsKit::Interstitial().shownPlacements().empty());
}

TEST_F(AdsFlow, TheWatchAdButtonShowsARewardedAdThatAddsTwoBolts) {
  GameSettings::PlayCharge.Write(0);
  MenuControl& menu = OpenPhoneMenu();
  // Initialisation waits on the probe in real time, so the button is pressed only once it has
  // finished.
  ASSERT_TRUE(StepUntilReal([&] { return AdsManager::Instance && AdsManager::Instance->IsInitialized(); }));
  Open("PLAY ONLINE Button");
  Click("Play Energy Button");
  Click("Watch Ad Button");
  EXPECT_TRUE(HeadsUp(menu));
  ASSERT_TRUE(StepUntil([&] { return !HeadsUp(menu); }, 30));
  // Compared letter for letter, so the spelling must stay the same as the one the ads code passes.
  EXPECT_EQ(AdsKit::Rewarded().shownPlacements(), std::vector<std::string>{"REWAREDED_ENERGY_BOLT"});
  // Waited for separately, since the bolts may arrive some frames after the notice closes. The
  // charge began at 0, so 2 is exactly one reward.
  ASSERT_TRUE(StepUntil([&] { return GameSettings::PlayCharge.Read() == 2; }, 30));
  EXPECT_EQ(ChildComponent<Text>(menu.playChargeButton->transform(), 3)->text, "2") << "the energy button is refreshed";
  EXPECT_TRUE(Logged("[AdsKit] OnRewardAdPayRevenueEvent event received, adValue revenue 0.01"));
}
}  // namespace
