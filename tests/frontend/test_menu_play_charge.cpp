/*
 * Checks the energy counter of the menu: its number and colours, the label that counts down to the
 * daily claim, and the panel its button opens. The fixture builds the button and the panel, and
 * the tests set the stored bolts and date. Most tests then call the check with a fixed time, while
 * the last one runs the menu's whole start.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "match/GameUtility.h"
#include "tests/frontend/MenuTestScene.h"

namespace {
using namespace std::chrono;

const Color kWarningTint{1.f, 0.1f, 0.f, 0.5f};
const Color kEmptyIcon{1.f, 0.2f, 0.1f, 1.f};
const Color kChargedIcon{1.f, 0.7f, 0.1f, 1.f};

// The energy button and its panel with their children in the places the menu reads them.
struct PlayChargeMenu : MenuTestScene {
  Image* warning = nullptr;
  Image* icon = nullptr;
  Text* count = nullptr;
  Object* panel = nullptr;
  Button* wait = nullptr;
  Text* waitLabel = nullptr;
  // A fixed time is passed to the checks, so the hours on the label do not depend on the clock of
  // the machine.
  const PlayCharge::Clock::time_point now = sys_days(year(2026) / 12 / 18) + hours(13);

  void SetUp() override {
    MenuTestScene::SetUp();
    Button* button = Object::Create("Energy")->AddComponent<Button>();
    // The menu finds these by their place among the children, so the order of creation matters.
    // The frame is not kept in a field, but it holds the place between warning and icon.
    warning = Child<Image>(button->gameObject(), "Warning");
    Child<Image>(button->gameObject(), "Frame");
    icon = Child<Image>(button->gameObject(), "Icon");
    count = Child<Text>(button->gameObject(), "Count");
    menu->playChargeButton = button;
    panel = Object::Create("Energy Panel");
    // The panel is a button itself, and pressing it closes the panel.
    panel->AddComponent<Button>();
    Object& buttons = Child<Image>(*panel, "Buttons")->gameObject();
    Child<Button>(buttons, "Watch Ad");
    wait = Child<Button>(buttons, "Wait");
    Child<Image>(wait->gameObject(), "Back");
    waitLabel = Child<Text>(wait->gameObject(), "Label");
    menu->playChargePurchasePanel = panel;
    panel->SetActive(false);
  }

  // Stores the date in the format the menu reads, so a test can place the last claim before or
  // after the fixed time.
  void StoreDate(PlayCharge::Clock::time_point date) { GameSettings::PlayChargeDate.Write(PlayCharge::FormatDate(date)); }
};

TEST_F(PlayChargeMenu, AFreshInstallShowsTenBoltsAndADayToWait) {
  menu->CheckPlayCharge(now);
  EXPECT_EQ(GameSettings::PlayCharge.Read(), 10);
  EXPECT_EQ(GameSettings::PlayChargeDate.Read(), PlayCharge::FormatDate(now));
  EXPECT_EQ(count->text, "10");
  EXPECT_EQ(icon->color, kChargedIcon);
  EXPECT_NE(warning->color, kWarningTint);
  EXPECT_EQ(waitLabel->text, "WAIT <color=orange>(24)</color> HOURS");
}

// The label shows 24 minus the whole hours since the stored date. 23:59 counts as 23 and leaves 1,
// in the singular. A date 2:30 ahead counts as -2 and gives 26. From 24 hours on, the reward can
// be claimed.
TEST_F(PlayChargeMenu, TheWaitLabelCountsDownToTheClaim) {
  struct Case {
    PlayCharge::Clock::duration sinceDate;
    const char* label;
  } cases[] = {
      {hours(23) + minutes(59), "WAIT <color=orange>(1)</color> HOUR"},
      {hours(22), "WAIT <color=orange>(2)</color> HOURS"},
      {hours(24), "CLAIM REWARD!"},
      {hours(30), "CLAIM REWARD!"},
      {-(hours(2) + minutes(30)), "WAIT <color=orange>(26)</color> HOURS"},
  };
  GameUtility::SetPlayChargeBolt(5);
  for (const Case& c : cases) {
    StoreDate(now - c.sinceDate);
    menu->CheckPlayCharge(now);
    EXPECT_EQ(waitLabel->text, c.label);
  }
}

TEST_F(PlayChargeMenu, AnEmptyCounterWarnsAndTheIconTurnsBackAfterAnAdWhileTheWarningStays) {
  GameUtility::SetPlayChargeBolt(0);
  menu->CheckPlayCharge(now);
  EXPECT_EQ(count->text, "0");
  EXPECT_EQ(icon->color, kEmptyIcon);
  EXPECT_EQ(warning->color, kWarningTint);
  PlayCharge::AdReward();
  menu->CheckPlayCharge(now);
  // The ad adds two bolts to the empty counter.
  EXPECT_EQ(count->text, "2");
  EXPECT_EQ(icon->color, kChargedIcon);
  EXPECT_EQ(warning->color, kWarningTint);
}

TEST_F(PlayChargeMenu, TheMenuStartWiresTheButtonAndShowsTheWaitButtonOnlyBelowSixBolts) {
  menu->Start();
  EXPECT_EQ(count->text, "10");
  // A fresh store has 10 bolts, which is not below six, so the wait button is hidden.
  EXPECT_FALSE(wait->gameObject().activeSelf());
  menu->playChargeButton->onClick.Invoke();
  EXPECT_TRUE(panel->activeSelf());
  panel->GetComponent<Button>()->onClick.Invoke();
  EXPECT_FALSE(panel->activeSelf());
}
}  // namespace
