// The player's HUD on the shipped HUD canvas: its texts and marks as rules, the set-up from
// the settings and the stored layout, the control sets under the score board, the toggle,
// and the name labels over other soldiers.
#include <gtest/gtest.h>

#include <string>

#include "content/HudCanvas.h"
#include "engine/core/Object.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "match/ScoreBoard.h"
#include "soldier/HudRules.h"
#include "soldier/PlayerHUD.h"
#include "tests/soldier/SoldierScene.h"

namespace {
// The HudRules functions are called directly with plain numbers, while PlayerHUD is driven inside
// a scene that carries the shipped canvas. HudScene stores the settings, builds the canvas,
// deploys a local Blue player and calls Setup, in that order, so a test starts from a HUD that has
// already run one frame. The tests then change one input, such as the score board flag or a
// soldier's distance, run a frame or call SlowUpdate, and read the canvas components. Stored
// settings outlive a scene object unless they are wiped, which its destructor does.
TEST(HudRules, AmmunitionAndHealthTexts) {
  // ShownRounds doubles the MG42's counts, so 50 and 100 read 100 and 200; the Kar98k's 5 stays 5.
  EXPECT_EQ(HudRules::AmmoText(HudRules::ShownRounds(WeaponModel::MG42, 50), HudRules::ShownRounds(WeaponModel::MG42, 100)),
            "<size=16>100</size>\n<color=#A5A5A5>200</color>");
  EXPECT_EQ(HudRules::ShownRounds(WeaponModel::Kar98k, 5), 5);
  // Zero health is blank while repairing, which leaves two spaces before the plus, but prints as 0
  // otherwise.
  const struct {
    int health;
    bool repairing;
    const char* text;
  } cases[] = {{57, true, "[REPAIRING] 57 +"}, {0, true, "[REPAIRING]  +"}, {999, false, "999 +"}, {0, false, "0 +"}};
  for (const auto& c : cases) EXPECT_EQ(HudRules::HealthText(c.health, c.repairing), c.text) << c.health;
}

TEST(HudRules, TheHitIndicatorTurnsTowardTheAttacker) {
  const Vector3 forward{0.f, 0.f, 1.f}, right{1.f, 0.f, 0.f};
  // The expected rotation is the negated angle. The angle runs clockwise from forward through the
  // full circle: right is 90, behind 180 and left 270, not -90. The comparison does not wrap, so
  // an equivalent angle would fail.
  const struct {
    Vector3 toAttacker;
    float rotation;
  } cases[] = {{{0.f, 0.f, -10.f}, -180.f}, {{-10.f, 0.f, 0.f}, -270.f}, {{10.f, 0.f, 0.f}, -90.f},
               {{0.f, 0.f, 10.f}, 0.f}};
  for (const auto& c : cases)
    EXPECT_NEAR(-HudRules::HitIndicatorAngle(c.toAttacker, forward, right), c.rotation, 1e-3f) << c.toAttacker.x;
  // With the flag false the amount is 0.3 even at 0.1. With it true, 0.4 gives 1 - 0.4 = 0.6,
  // while 0.9 gives 0.3 instead of 0.1, so 0.3 is a floor. A last argument of 9 forces 1 although
  // the middle one is full.
  EXPECT_FLOAT_EQ(HudRules::VignetteAmount(false, 0.1f, 20.f), 0.3f);
  EXPECT_FLOAT_EQ(HudRules::VignetteAmount(true, 0.9f, 20.f), 0.3f);
  EXPECT_FLOAT_EQ(HudRules::VignetteAmount(true, 0.4f, 20.f), 0.6f);
  EXPECT_FLOAT_EQ(HudRules::VignetteAmount(true, 1.f, 9.f), 1.f);
}

struct HudScene : SoldierScene {
  PlayerControl* local = nullptr;
  PlayerHUD* hud = nullptr;
  explicit HudScene(const std::string& layout = "") {
    // Must be in the store before the canvas is built and Setup runs. An empty argument writes
    // nothing, which leaves the built-in layout.
    if (!layout.empty()) GameSettings::CustomHUDData.Write(layout);
    // Differs from 1 on purpose of the checks: a control at the stored opacity can be told from
    // one shown fully.
    GameSettings::HUDOpacity.Write(0.7f);
    BuildHudCanvas(*match);
    match->currentTime = 600.f;
    local = &Deployed("Blue", Vector3::zero, true);
    hud = local->GetPlayerHud();
    hud->Setup();
    Frames(1);
  }
  // Without this the Shoot line stored by one scene would move the button in the next one.
  ~HudScene() { SettingsStore::DeleteAll(); }
  static Vector3 PlaceOf(const char* name) { return Object::Find(name)->transform().localPosition(); }
};

TEST(PlayerHud, TheStoredLayoutPlacesButtonsByNameAndALayoutWithoutALineFeedIsIgnored) {
  {
    // The first line is valid, the second names no button and the third has no coordinates; the
    // last two must not keep the first from being applied.
    HudScene scene("Shoot:310.5, -120.0, 0.0\nNoSuchButton:1.0, 2.0, 3.0\nGrenade:bad\n");
    EXPECT_EQ(HudScene::PlaceOf("Shoot"), Vector3(310.5f, -120.f, 0.f));
    EXPECT_FLOAT_EQ(scene.hud->hudOpacity, 0.7f);
    EXPECT_FLOAT_EQ(Object::Find("HUD_KillFeed")->GetComponent<CanvasGroup>()->alpha, 0.7f);
  }
  Vector3 builtIn;
  {
    HudScene plain;
    builtIn = HudScene::PlaceOf("Shoot");
  }
  // The text is a valid entry except that it has no line feed, so the button must stay at the
  // place read from the plain scene.
  HudScene single("Shoot:1.0, 2.0, 3.0");
  EXPECT_EQ(HudScene::PlaceOf("Shoot"), builtIn);
  // Guards the check above: if the built-in place happened to equal the ignored text, that check
  // would prove nothing.
  EXPECT_NE(builtIn, Vector3(1.f, 2.f, 3.f));
}

TEST(PlayerHud, TheScoreBoardMakesTheControlsTransparentAndUntouchableAndHidesTheCrosshair) {
  HudScene scene;
  PlayerHUD& hud = *scene.hud;
  ASSERT_TRUE(hud.hudControls && hud.hudPlayer && hud.crosshair);
  EXPECT_FLOAT_EQ(hud.hudControls->alpha, 0.7f);
  EXPECT_TRUE(hud.hudPlayer->interactable);
  EXPECT_TRUE(hud.crosshair->enabled());
  EXPECT_EQ(hud.ammoStats->text, HudRules::EMPTY_HANDS_AMMO);
  EXPECT_EQ(hud.healthStats->text, "100 +");
  scene.match->scoreBoard->showScores = true;
  scene.Frames(1);
  EXPECT_FLOAT_EQ(hud.hudControls->alpha, 0.f);
  // Alpha and touch are separate properties, so a transparent group must also stop being
  // interactable and stop blocking raycasts.
  EXPECT_FALSE(hud.hudPlayer->interactable);
  EXPECT_FALSE(hud.hudPlayer->blocksRaycasts);
  EXPECT_FALSE(hud.crosshair->enabled());
}

TEST(PlayerHud, TheHudToggledTwiceShowsEverythingFully) {
  HudScene scene;
  PlayerHUD& hud = *scene.hud;
  hud.ToggleHud();
  EXPECT_FLOAT_EQ(hud.hudOpacity, 0.f);
  EXPECT_FLOAT_EQ(Object::Find("Canvas_Screen")->GetComponent<CanvasGroup>()->alpha, 0.f);
  hud.ToggleHud();
  // The second toggle goes to 1, not back to the stored 0.7.
  EXPECT_FLOAT_EQ(hud.hudOpacity, 1.f);
  EXPECT_FLOAT_EQ(hud.hudControlsOpacity, 1.f);
  EXPECT_FLOAT_EQ(Object::Find("Joystick")->GetComponent<CanvasGroup>()->alpha, 1.f);
}

TEST(PlayerHud, AnEnemyWithinFiftyMetresShowsItsLabelAndOneFartherOnlyWhileExposed) {
  HudScene scene;
  PlayerControl& enemy = scene.Deployed("Red", {0.f, 0.f, 40.f});
  enemy._playerID = "Hans";
  PlayerHUD& label = *enemy.GetPlayerHud();
  // A label counts as shown only if its holder is active and its alpha is above zero; either one
  // can hide it.
  const auto shown = [&] {
    const Transform* holder = label.playerLabel->transform().parent();
    return holder->gameObject().activeSelf() && label.playerLabel->alpha > 0.f;
  };
  const struct {
    float distance;
    float exposeTimer;
    // The 50 m limit is exclusive: 40 shows, exactly 50 does not. At 80 m only the running expose
    // timer makes the difference.
    bool shown;
  } cases[] = {{40.f, -1.f, true}, {50.f, -1.f, false}, {80.f, -1.f, false}, {80.f, 4.f, true}};
  for (const auto& c : cases) {
    enemy.localCamDist = c.distance;
    enemy.exposeTimer = c.exposeTimer;
    label.SlowUpdate();
    EXPECT_EQ(shown(), c.shown) << c.distance << " m";
  }
  // The last row left the label shown, at the HUD opacity of 0.7 times 0.8, which is 0.56.
  EXPECT_FLOAT_EQ(label.playerLabel->alpha, 0.7f * 0.8f);
  EXPECT_EQ(label.playerLabelName->text, "Hans");
  EXPECT_FALSE(label.playerLabelName->gameObject().activeSelf()) << "named only within 10 m";
  EXPECT_EQ(label.playerLabelImg->color, scene.match->redColor);
  enemy.SetHealth(0);
  label.SlowUpdate();
  EXPECT_FALSE(shown());
  // Death also ends the exposure: the timer was 4 from the last row and drops to -1.
  EXPECT_FLOAT_EQ(enemy.exposeTimer, -1.f);

  // A team mate whose distance was never measured is not near.
  PlayerControl& mate = scene.Deployed("Blue", {0.f, 0.f, 5.f});
  mate.localCamDist = 0.f;
  mate.exposeTimer = -1.f;
  mate.GetPlayerHud()->SlowUpdate();
  EXPECT_FLOAT_EQ(mate.exposeTimer, -1.f);
  mate.localCamDist = 5.f;
  mate.GetPlayerHud()->SlowUpdate();
  // At a measured 5 m the update itself starts the timer at 1, and the name appears because 5 is
  // within 10 m.
  EXPECT_FLOAT_EQ(mate.exposeTimer, 1.f);
  EXPECT_TRUE(mate.GetPlayerHud()->playerLabelName->gameObject().activeSelf());
}
}  // namespace
