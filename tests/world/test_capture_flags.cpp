// Capture flags in a match scene's world on one peer: the capture rule once a second, the
// cloth, the spawn choice buttons and the screen markers over the flags and team bases.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/MarkerTemplates.h"
#include "engine/anim/Cloth.h"
#include "engine/core/Screen.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "tests/world/WorldScene.h"
#include "world/FlagUI.h"

namespace {
// Completes a match world with what the capture code draws on: nations, marker prefabs, a canvas,
// a camera and the deploy bar. The scene member is built first, so its engine exists before SetUp
// creates objects. Red is paired with GER and holds negative fills, Blue with UK and positive
// ones.
struct CaptureScene : ::testing::Test {
  WorldScene scene;
  GameLibrary* library = nullptr;
  Camera* camera = nullptr;
  CanvasGroup* banner = nullptr;

  void SetUp() override {
    MarkerTemplates::Register();
    Screen::width = 1280;
    Screen::height = 720;
    // The player list is static and outlives a test's engine, so it is emptied here and again in
    // TearDown; leftover soldiers would otherwise be counted at the flags.
    PlayersManager::players.Clear();
    library = Object::Create("GameLibrary")->AddComponent<GameLibrary>();
    // The order matters: tests read the UK flag, which is Blue's, as nations[1].
    for (NationID nation : {NationID::GER, NationID::UK}) {
      auto kind = std::make_shared<NationObject>();
      kind->nationID = nation;
      kind->flag = std::make_shared<Texture2D>(2, 2);
      library->nations.push_back(kind);
    }
    MapManager& map = *scene.map;
    map.nationPrefab = Prefab{std::string(MarkerTemplates::NATION_BUTTON)};
    map.flagsPrefab = Prefab{std::string(MarkerTemplates::FLAG_BUTTON)};
    map.flagsPolePrefab = Prefab{std::string(MarkerTemplates::FLAG_POLE)};
    Object* canvas = Object::Create("Canvas_Markers");
    canvas->AddComponent<Canvas>();
    map.flagsUIParent = &canvas->transform();
    camera = Object::Create("Scene Camera")->AddComponent<Camera>();
    // About 112 m from the origin (the root of 50² + 100²), so a flag there starts beyond the 60 m
    // at which cloth is switched off.
    camera->transform().SetPosition({0, 50, -100});
    camera->transform().LookAt(Vector3::zero);
    scene.match->sceneCamera = camera;
    scene.match->activeCamera = camera;
    banner = Object::Create("Deploy Bar")->AddComponent<CanvasGroup>();
    scene.match->bottomBanner = banner;
    scene.Frames(1);
  }
  // The two team bases as the map loader makes them, posed by their lines.
  void MakeBases() {
    // Both spawn points must be in the list before the CreateNation calls, which pose them: Red is
    // index 0 and Blue index 1.
    for (const char* name : {"Red", "Blue"}) scene.map->spawnPoints.emplace_back(&Object::Create(name)->transform());
    scene.map->CreateNation(NationID::GER, {-40, 0, 0}, {0, 90, 0}, {30, 1, 1});
    scene.map->CreateNation(NationID::UK, {40, 0, 0}, {0, 270, 0}, {30, 1, 1});
  }
  void TearDown() override {
    PlayersManager::players.Clear();
    PlayerControl::Local = nullptr;
  }

  PlayerControl* Soldier(const std::string& team, Vector3 position, int health = 100) {
    auto* player = Object::Create("Soldier")->AddComponent<PlayerControl>();
    player->team = team;
    player->SetHealth(health);
    player->transform().SetPosition(position);
    // Ids count up from "1" by the size of the list, so they stay distinct as long as no player is
    // removed during a test.
    PlayersManager::RegisterPlayer(std::to_string(PlayersManager::players.size() + 1), player);
    return player;
  }
  MapManager::Flag& Flag(size_t i) { return scene.map->flags[i]; }
  FlagUI& Marker(size_t i) { return *scene.map->flagsUI[i]; }
  // Seconds of frames.
  void Seconds(float seconds) { scene.Frames(static_cast<int>(seconds * 60.f + 0.5f)); }
  // Runs the capture rule on the next frame and steps on half a second, so that each whole
  // second after it holds exactly one more run.
  void RunRuleNow() {
    scene.map->oneSecCooldown = 0.f;
    scene.Frames(1);
    // Stopping midway between two runs keeps frame rounding from moving a run across the edge of a
    // later whole-second step.
    Seconds(0.5f);
  }
};

TEST_F(CaptureScene, AFlagIsMadeWithItsPoleClothAndButtonAndTheBasesWithTheirButtons) {
  scene.map->CreateFlag("C", {0, 0, 0}, {0, 90, 0});
  const MapManager::Flag& flag = Flag(0);
  ASSERT_TRUE(flag.flagTransform);
  EXPECT_EQ(flag.flagTransform->name, "C");
  ASSERT_TRUE(flag.flagCloth);
  EXPECT_FALSE(flag.flagCloth->enabled()) << "switched off until the rule runs";
  EXPECT_EQ(flag.flagCloth->transform().parent()->parent(), &flag.flagTransform->transform()) << "cloth, pole, flag";
  // Angles are read back in the range 0 to 360, so -135 appears as 225.
  EXPECT_NEAR(flag.flagCloth->transform().eulerAngles().y, 225.f, 1e-3f) << "turned to -135 degrees in the world";
  const float poleYaw = flag.flagCloth->transform().parent()->eulerAngles().y;
  // Accepts the half circle centred on yaw 0, which wraps through 360 and therefore needs two
  // comparisons.
  EXPECT_TRUE(poleYaw >= 270.f || poleYaw < 90.f) << poleYaw;
  ASSERT_TRUE(flag.flagMaterial);
  ASSERT_EQ(scene.map->flagsUI.size(), 1u);
  EXPECT_EQ(Marker(0).gameObject().name, "flags_Butt_C");
  EXPECT_EQ(Marker(0)._name->text, "C");

  MakeBases();
  ASSERT_EQ(scene.map->nations.size(), 2u);
  const MapManager::NationUI& uk = scene.map->nations[1];
  EXPECT_EQ(uk.button->gameObject().name, "nation_Butt_UK");
  EXPECT_EQ(uk.nationID, NationID::UK);
  EXPECT_EQ(uk.flag->texture, library->nations[1]->flag);
  EXPECT_EQ(uk.flag->color, Color::white);
  ASSERT_TRUE(uk.tankCount && uk.tankLine && uk.tankCountRect && uk.tankRect);
  EXPECT_EQ(scene.map->spawnPoints[1]->position(), Vector3(40, 0, 0));
  EXPECT_EQ(scene.map->spawnPoints[1]->localScale(), Vector3(30, 1, 1));
}

TEST_F(CaptureScene, EachPoleIsStoodOnTheGroundBelowItsFlagAFlagAFrame) {
  Object* ground = Object::Create("Ground");
  ground->transform().SetPosition({0, -3, 0});
  // The box is 2 high and centred at y = -3, so its top is at -2. It reaches only 10 m from the
  // origin along x, which leaves nothing under flag B at x = 500.
  ground->AddComponent<BoxCollider>()->SetSize({20, 2, 20});
  scene.map->CreateFlag("A", {0, 5, 0}, Vector3::zero);
  scene.map->CreateFlag("B", {500, 5, 0}, Vector3::zero);
  const auto pole = [&](size_t i) { return Flag(i).flagCloth->transform().parent()->position(); };
  const RoutineHandle grounding = scene.map->AdjustFlagPoles();
  scene.Frames(1);
  EXPECT_EQ(pole(0), Vector3(0, -2, 0)) << "on the ground's top";
  EXPECT_EQ(pole(1), Vector3(500, 5, 0)) << "the next flag waits for the next frame";
  scene.Frames(2);
  EXPECT_FALSE(grounding.running());
  EXPECT_EQ(pole(1), Vector3(500, 5, 0)) << "nothing below: the pole stays";
}

TEST_F(CaptureScene, ThreeBlueSoldiersAgainstOneRedTakeTheFlagAtATenthASecondAndItsClothShowsTheirNation) {
  scene.map->CreateFlag("C", {0, 0, 0}, Vector3::zero);
  // These three, 5, 5 and 10 m away, are the blue side of the count, and the red soldier at 25 m
  // is the other side. The remaining three must not count: one is 30 m away, one has no health and
  // one is 100 m up.
  for (float x : {5.f, -5.f, 10.f}) Soldier("Blue", {x, 0, 0});
  Soldier("Red", {0, 0, 25});
  Soldier("Blue", {30, 0, 0});
  Soldier("Blue", {0, 0, 1}, 0);
  Soldier("Red", {0, 100, 0});
  RunRuleNow();
  // Three blue soldiers give 3/30, where a soldier alone moves the fill by 1/30.
  EXPECT_FLOAT_EQ(Flag(0).flagFill, 0.1f);
  EXPECT_EQ(Flag(0).flagMaterial->mainTexture(), TextureRef(library->nations[1]->flag));
  // The cloth rises in a straight line from 3 at fill 0 to 10 at fill 1, so 0.1 gives 3 + 7 x 0.1
  // = 3.7.
  EXPECT_NEAR(Flag(0).flagCloth->transform().localPosition().y, 3.7f, 1e-5f);
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(Flag(0).flagFill, 0.1f) << "once a second of game time";
  // With the 0.5 s in RunRuleNow and the 0.4 s above, this ends 9.5 s after the first run: nine
  // more runs, ten in all.
  Seconds(8.6f);
  // Compared exactly, so the fill has to stop at 1 and not keep a rounding remainder from the
  // repeated tenths.
  EXPECT_EQ(Flag(0).flagFill, 1.f) << "ten runs";
  EXPECT_EQ(Flag(0).flagCloth->transform().localPosition().y, 10.f);
  EXPECT_FALSE(Flag(0).flagCloth->enabled()) << "the camera is over 60 m away";

  // Now about 45 m from the flag, inside the 60 m limit. The second that follows includes a run of
  // the rule, which is what switches the cloth on.
  camera->transform().SetPosition({0, 20, -40});
  Seconds(1.f);
  EXPECT_TRUE(Flag(0).flagCloth->enabled());
  EXPECT_EQ(Flag(0).flagCloth->externalAcceleration, Vector3(5, 5, -5)) << "the default weather's wind";
  EXPECT_EQ(scene.map->FlagsHeldBy("Blue").size(), 1u);
  EXPECT_EQ(scene.map->FlagAt({0, 0, 0}), &Flag(0));
  // FlagAt matches the flag's own position, not its capture area: one metre away already finds
  // nothing.
  EXPECT_EQ(scene.map->FlagAt({0, 0, 1}), nullptr);
}

TEST_F(CaptureScene, ALocalSoldierAloneAtAFlagEarnsTheCaptureScoreEveryOtherSecond) {
  scene.map->CreateFlag("C", {0, 0, 0}, Vector3::zero);
  PlayerControl* local = Soldier("Red", {3, 0, 3});
  // The tilde separates the fields of a score feed entry, so it must be dropped from the name:
  // "Sna~ke" is expected back as "Snake".
  local->_playerID = "Sna~ke";
  PlayerControl::Local = local;
  RunRuleNow();
  // Three runs so far, starting from fills 0, -1/30 and -2/30; the first and third earn the score.
  Seconds(2.f);
  EXPECT_FLOAT_EQ(Flag(0).flagFill, -3.f / 30.f);
  EXPECT_EQ(scene.match->scoreFeedHistory, (std::vector<std::string>{"Snake~CAPTURE~25", "Snake~CAPTURE~25"}))
      << "at fills 0 and -2/30, not at -1/30";
  // Set directly to Red's full hold, so the two runs that follow have nothing left to capture.
  Flag(0).flagFill = -1.f;
  Seconds(2.f);
  EXPECT_EQ(scene.match->scoreFeedHistory.size(), 2u) << "a full flag earns nothing";
}

TEST_F(CaptureScene, TheSpawnButtonsChooseTheOwnBaseOrAFullyHeldFlagWhileTheDeployBarIsUp) {
  MakeBases();
  scene.map->CreateFlag("A", {0, 0, 60}, {0, 45, 0});
  scene.map->CreateFlag("B", {0, 0, -60}, Vector3::zero);
  PlayerControl* local = Soldier("Red", {0, 500, 0});
  PlayerControl::Local = local;
  // No frame is stepped after this, so the capture rule cannot change the two fills while the
  // buttons are pressed.
  Flag(0).flagFill = -1.f;
  Flag(1).flagFill = -0.9f;
  // Invokes the click handler directly, without the pointer, so a refused choice has to come from
  // the handler's own checks.
  const auto press = [](Button* button) { button->onClick.Invoke(); };

  banner->alpha = 0.99f;
  press(Marker(0).button.get());
  // Zero stands for no choice made. That works because neither the bases at x = ±40 nor the flags
  // at z = ±60 are at the origin.
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3::zero) << "the deploy bar is not fully shown";
  banner->alpha = 1.f;
  local->respawnTimer = 0.5f;
  press(Marker(0).button.get());
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3::zero) << "the countdown has not run out";
  local->respawnTimer = 0.f;
  press(Marker(1).button.get());
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3::zero) << "a flag at -0.9 is not Red's yet";
  press(Marker(0).button.get());
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3(0, 0, 60));
  EXPECT_NEAR(local->GetChoosenSpawnRot().y, 45.f, 1e-3f);

  press(scene.map->nations[1].button.get());
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3(-40, 0, 0)) << "either base button chooses the own base";
  EXPECT_NEAR(local->GetChoosenSpawnRot().y, 90.f, 1e-3f);
  local->team = "Lobby";
  // Clears the base chosen above, so that an ignored press can be told from one that chose the
  // same place again.
  local->SetChoosenSpawnPos(Vector3::zero, Vector3::zero);
  press(scene.map->nations[0].button.get());
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3::zero) << "no base for a player in the lobby";
}

TEST_F(CaptureScene, AChosenSpawnFlagThatItsSideNoLongerHoldsFullyGivesWayToANewSuggestion) {
  MakeBases();
  scene.match->matchType = MatchType::conquest;
  scene.map->CreateFlag("A", {0, 0, 60}, Vector3::zero);
  PlayerControl* local = Soldier("Red", {0, 500, 0});
  PlayerControl::Local = local;
  Flag(0).flagFill = -1.f;
  // The choice is stored as a position, so it has to equal the flag's own for the two to be
  // matched.
  local->SetChoosenSpawnPos({0, 0, 60}, Vector3::zero);
  RunRuleNow();
  Seconds(1.f);
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3(0, 0, 60)) << "still held";
  // One metre from the flag, while the Red player is 500 m up and out of reach: a single run moves
  // the fill from -1 to -29/30, enough to lose the full hold.
  Soldier("Blue", {0, 0, 61});
  Seconds(1.f);
  EXPECT_FLOAT_EQ(Flag(0).flagFill, -29.f / 30.f);
  EXPECT_EQ(local->GetChoosenSpawnPos(), Vector3(-40, 0, 0)) << "the side's base, now that it holds no flag";
}

TEST_F(CaptureScene, WithoutACameraTheClothIsOffButStillRaisedToTheFill) {
  scene.match->sceneCamera = nullptr;
  scene.match->activeCamera = nullptr;
  scene.map->CreateFlag("C", {0, 0, 0}, Vector3::zero);
  Flag(0).flagFill = 0.5f;
  // The two match cameras are already cleared; removing the component as well leaves no camera in
  // the scene to fall back on.
  Object::Destroy(camera->gameObject().GetComponent<Camera>());
  Seconds(1.f);
  EXPECT_FALSE(Flag(0).flagCloth->enabled());
  // Half filled: 3 + 7 x 0.5 = 6.5. Nobody is near the flag, so the fill stays as set.
  EXPECT_FLOAT_EQ(Flag(0).flagCloth->transform().localPosition().y, 6.5f);
  EXPECT_EQ(Marker(0)._rect->anchoredPosition(), Vector2::zero) << "markers stand at (0, 0) without a camera";
}

TEST_F(CaptureScene, MarkersStandOverTheirObjectsAndShowTheSpawnChoiceToAPlayerNotYetDeployed) {
  MakeBases();
  scene.map->CreateFlag("A", {0, 0, 0}, Vector3::zero);
  // The camera is at z = -100 and looks towards the origin, so this flag is 200 m behind it.
  scene.map->CreateFlag("B", {0, 0, -300}, Vector3::zero);
  PlayerControl* local = Soldier("Blue", {0, 500, 0});
  // Its combat controller says whether it aims.
  local->gameObject().AddComponent<PlayerCombat>();
  local->SetupPlayer();
  PlayerControl::Local = local;
  scene.Frames(2);

  const Vector3 onScreen = camera->WorldToScreenPoint(Vector3::zero);
  EXPECT_EQ(Marker(0)._rect->anchoredPosition(), Vector2(onScreen.x, onScreen.y));
  const Vector2 behind = Marker(1)._rect->anchoredPosition();
  EXPECT_EQ(behind.x, -500.f) << "a flag behind the camera is parked off the left edge";
  EXPECT_GE(behind.y, 0.f);
  EXPECT_LE(behind.y, 720.f);
  EXPECT_FLOAT_EQ(Marker(0).canvasGroup->alpha, 0.8f);
  EXPECT_FLOAT_EQ(Marker(0).transform().localScale().x, 0.5f) << "u is 0.5 on a 720-pixel screen";

  const MapManager::NationUI& red = scene.map->nations[0];
  const MapManager::NationUI& blue = scene.map->nations[1];
  // The opposing base is dimmed, cannot be clicked and hides its tank count; the player's own base
  // shows all three the other way round.
  EXPECT_FLOAT_EQ(red.canvasGroup->alpha, 0.25f);
  EXPECT_FALSE(red.button->interactable);
  EXPECT_FALSE(red.tankRect->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(blue.canvasGroup->alpha, 1.f);
  EXPECT_TRUE(blue.button->interactable);
  EXPECT_TRUE(blue.tankRect->gameObject().activeSelf());
  EXPECT_EQ(blue.tankCount->text, "2") << "half of the match's 4 tanks, none on the map";
  EXPECT_FLOAT_EQ(blue.rect->transform().localScale().x, 0.7f);

  local->ready = true;
  // 30 up and 40 back make exactly 50 m to flag A.
  camera->transform().SetPosition({0, 30, -40});
  scene.Frames(1);
  EXPECT_EQ(blue.rect->transform().localScale(), Vector3::zero) << "hidden while deployed";
  EXPECT_FLOAT_EQ(Marker(0).transform().localScale().x, 1.f * 0.5f) << "50 m away: (u + 0.5) x 0.5";
  EXPECT_FLOAT_EQ(Marker(0).canvasGroup->alpha, 0.7f);
  local->GetPlayerCombat()->aiming = true;
  scene.Frames(1);
  EXPECT_FLOAT_EQ(Marker(0).canvasGroup->alpha, 0.1f);
}

TEST_F(CaptureScene, AFlagsFillShowsOverTenSecondsInItsTakersColourAndItsHolderIsShownOnceFull) {
  scene.map->CreateFlag("A", {0, 0, 0}, Vector3::zero);
  // The soldier stands 500 m up, out of reach of the flag, so the fills set by hand are not
  // changed by the rule.
  PlayerControl::Local = Soldier("Red", {0, 500, 0});
  Flag(0).flagFill = 1.f;
  // The marker does not jump to the flag's fill but approaches it at a tenth a second: 0.5 after
  // five seconds.
  Seconds(5.f);
  EXPECT_NEAR(Marker(0).fill->fillAmount(), 0.5f, 0.01f);
  // The extra tenth of a second leaves room for rounding over some 600 frames before the exact
  // comparison with 1.
  Seconds(5.1f);
  EXPECT_EQ(Marker(0).fill->fillAmount(), 1.f);
  const GameManager& match = *scene.match;
  // Team colours depend on who is looking: the local player's opponents take the default red,
  // whichever team they are.
  EXPECT_EQ(match.blueColor, match.defaultRedColor) << "a Red player sees the other side in red";
  const Color steady = Marker(0).fill->color;
  for (int channel = 0; channel < 4; ++channel)
    EXPECT_NEAR(steady[channel], match.blueColor[channel], 1e-3f) << "steady once full, channel " << channel;
  EXPECT_EQ(Marker(0).mainCol->color, match.blueColor);

  // Below a full hold no side owns the flag, so the main colour turns grey while the fill takes on
  // Red's colour.
  Flag(0).flagFill = -0.5f;
  scene.Frames(1);
  EXPECT_EQ(Marker(0).mainCol->color, Color(0.2f, 0.2f, 0.2f, 1.f));
  // The expected colour uses the map's own blink value, read before another frame can move it on,
  // so the two can be compared exactly.
  EXPECT_EQ(Marker(0).fill->color,
            Color::Lerp(Color(0.5f, 0.5f, 0.5f, 1.f), match.redColor, scene.map->GetPingPong()))
      << "blinking between grey and the taker's colour";
}
}  // namespace
