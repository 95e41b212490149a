// A soldier's copies on one engine: a remote copy follows the transform texts it receives
// (easing, snapping, turning, taking the stance and held item, ignoring a bad text), plays
// footsteps from its received velocity, and a soldier notices what is around it: enemies in
// its view, the head-room above it, the weapons and vehicles it may take.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/Weapon.h"
#include "tests/soldier/SoldierScene.h"

namespace {
// One physics step of 0.02 s.
void Step(SoldierScene& scene) { scene.engine.Frame(0.02f); }

// Two copies receive one text each and run one step: a gap of 9 m is closed at once, a gap of 7 m
// only by a fraction.
TEST(PlayerMovement, ARemoteCopySnapsFrom9MetresBehindAndEasesFrom7) {
  SoldierScene scene;
  PlayerControl& far = scene.Deployed("Red", Vector3::zero);
  PlayerControl& near = scene.Deployed("Red", {0.f, 0.f, 20.f});
  // Stars separate position, yaw, pitch, velocity, inventory type, weapon id and stance, so this
  // one means 9 m along x, yaw 90 and pitch -20.
  far._netTransform->RpcGetTransform("9,0,0*90*-20*0,0,0*0*0*0");
  near._netTransform->RpcGetTransform("7,0,20*0*0*0,0,0*0*0*0");
  Step(scene);
  EXPECT_EQ(far.transform().position(), Vector3(9.f, 0.f, 0.f)) << "at once";
  EXPECT_NEAR(far.transform().eulerAngles().y, 90.f, 1e-3f);
  // Euler angles are read back in the range 0 to 360, so a pitch of -20 appears as 340.
  EXPECT_NEAR(far.camParent->transform().localEulerAngles().x, 340.f, 1e-3f) << "looking 20 degrees up";
  const float eased = near.transform().position().x;
  EXPECT_GT(eased, 0.f);
  EXPECT_LT(eased, 1.f) << "a step of the easing only";
  // Three more seconds without a new text: the copy keeps easing toward the last position
  // received.
  scene.engine.Advance(3.f, 0.02f);
  EXPECT_NEAR(near.transform().position().x, 7.f, 0.1f) << "and it gets there";
}

TEST(PlayerMovement, ARunningCopyFacesWhereItGoesAndAStillOneItsReportedYaw) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Red", {0.f, 0.f, 4.f});
  soldier.running = true;
  // Yaw 0 faces +z while the velocity points along +x, so the two possible headings are 90 degrees
  // apart and the check can tell which one won.
  soldier._netTransform->RpcGetTransform("0,0,4*0*0*6,0,0*0*0*0");
  scene.engine.Advance(2.f, 0.02f);
  // A dot product above 0.99 allows about 8 degrees of error, which leaves room for turning that
  // is eased.
  EXPECT_GT(Vector3::Dot(soldier.transform().forward(), Vector3::right), 0.99f) << "running along +x with yaw 0";
  // The running flag stays true here; only the reported velocity falls to zero, and that is enough
  // to bring the yaw back in charge.
  soldier._netTransform->RpcGetTransform("0,0,4*0*0*0,0,0*0*0*0");
  scene.engine.Advance(2.f, 0.02f);
  EXPECT_GT(Vector3::Dot(soldier.transform().forward(), Vector3::forward), 0.99f) << "standing, it turns to yaw 0";
}

TEST(PlayerMovement, ARemoteCopyTakesTheReportedStanceAndItemAndABadTextChangesNothing) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Blue", {0.f, 0.f, 4.f});
  PlayerNetTransform& sync = *soldier._netTransform;
  // The texts fail in different places: the stance is missing, the weapon id is a letter, the yaw
  // is a word. Their leading position is valid, so a reader that applied fields as it went would
  // move the copy and be caught.
  for (const char* bad : {"1,0,4*90*0*0,0,0*1*3", "1,0,4*90*0*0,0,0*1*x*2", "1,0,4*ninety*0*0,0,0*1*3*2"}) {
    sync.RpcGetTransform(bad);
    EXPECT_EQ(sync._recivedPos, Vector3::zero) << bad;
    EXPECT_EQ(sync.ReceivedRot(), 0) << bad;
    EXPECT_EQ(soldier.crouch, 0) << bad;
    EXPECT_EQ(sync.UpdateRate(), PlayerNetTransform::FIRST_RATE) << "the rate too: " << bad;
  }
  EXPECT_EQ(scene.Logged("received a transform text that does not read"), 3);

  // Set after the bad texts and different from the starting rate, so the change seen below can
  // only come from the first good text.
  scene.match->transformSyncRate = 10;
  // The last three fields are inventory type 1, weapon id 3 and stance 2.
  sync.RpcGetTransform("1,0,4*90*0*0,0,0*1*3*2");
  EXPECT_EQ(soldier.crouch, 2);
  EXPECT_EQ(soldier.GetPlayerCombat()->currInventoryType, 1);
  EXPECT_EQ(soldier.GetPlayerCombat()->currWeaponID, 3);
  EXPECT_EQ(sync.UpdateRate(), 10.f) << "the match's rate from the first text on";
}

TEST(PlayerMovement, ARemoteSoldierNearTheCameraStepsAsFastAsItsReportedSpeedAndStandingStillNot) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Red", {0.f, 0.f, 4.f});
  NullAudioBackend& silent = *AudioSystem::Current().nullBackend();
  silent.recordsPlays = true;
  // A reference, not a copy: the counter below sees plays recorded after this point.
  auto& plays = silent.plays;
  const auto steps = [&] {
    // Both the source and the start of the clip name must match, so other sounds do not enter the
    // count.
    return std::count_if(plays.begin(), plays.end(), [](const AudioPlayRecord& p) {
      return p.sourceName == "Footsteps" && p.clipName.starts_with("Step_Stone");
    });
  };
  // Drops whatever was played while the soldier was deployed.
  plays.clear();
  // Setting the received velocity directly leaves the position alone, so the soldier stays 4 m
  // away and within earshot for the whole test.
  soldier._netTransform->_recivedVel = {5.f, 0.f, 0.f};
  scene.engine.Advance(2.f);
  // 2 s at one step per 0.5 s makes 4; the tolerance of 1 covers where in the interval the time
  // starts.
  EXPECT_NEAR(static_cast<double>(steps()), 4.0, 1.0) << "a step every 0.5 s at 5 m/s";
  const auto walked = steps();
  soldier._netTransform->_recivedVel = {0.1f, 0.f, 0.f};
  scene.engine.Advance(2.f);
  EXPECT_EQ(steps(), walked) << "0.1 m/s is standing still";
}

// A Blue soldier stands at x = 20 while the camera is at the origin, 1 m up. The look ray is
// tested along the camera's +z, whereas pick-up and driving distances are measured from the
// soldier, so the two kinds of test do not disturb each other.
struct Surroundings : SoldierScene {
  PlayerControl* soldier = nullptr;
  Surroundings() {
    soldier = &Deployed("Blue", {20.f, 0.f, 0.f});
    camera->transform().SetPosition({0.f, 1.f, 0.f});
    match->activeCamera = camera;
  }
  Weapon* DropWeapon(Vector3 at) {
    Object* prop = Object::Instantiate(ArmsContent::WeaponPropTemplate(WeaponModel::MG42), at, Quaternion::identity);
    Weapon* weapon = prop->GetComponent<Weapon>();
    // The prop is entered in the match's list by hand, which makes it a dropped weapon and not
    // just an object in the world.
    match->droppedWeapons.emplace_back(weapon);
    return weapon;
  }
  VehicleControl* ParkTank(Vector3 at) {
    Object* tank = Object::Create("Tank");
    tank->transform().SetPosition(at);
    auto* vehicle = tank->AddComponent<VehicleControl>();
    // The id is fixed, so a scene can hold one tank at a time.
    VehiclesManager::RegisterVehicle(77, vehicle);
    return vehicle;
  }
  // The vehicle registry is static and outlives the scene; an entry left behind would refer to a
  // tank of a finished test.
  ~Surroundings() { VehiclesManager::UnregisterVehicle(77); }
};

TEST(PlayerMovement, TheLookRayExposesTheSoldierInViewAndNotesAnObstacleCloseBy) {
  Surroundings scene;
  PlayerControl& enemy = scene.Deployed("Red", {0.f, 0.f, 10.f});
  PlayersManager::RegisterPlayer("12", &enemy);
  // Starts as not exposed, so the 5 below must come from the ray.
  enemy.exposeTimer = -1.f;
  scene.soldier->ExposePlayers();
  EXPECT_EQ(enemy.exposeTimer, 5.f);
  EXPECT_LT(scene.soldier->obstacleTimer, 0.6f) << "10 m is no obstacle";

  Object* wall = Object::Create("Wall");
  wall->transform().SetPosition({0.f, 1.f, 1.5f});
  wall->AddComponent<BoxCollider>();
  // Lets the engine take in the new collider before the next ray is cast.
  scene.Frames(1);
  scene.soldier->ExposePlayers();
  EXPECT_EQ(scene.soldier->obstacleTimer, 0.6f);
  // Registering under "12" made the key "Player12"; the removal needs the full key.
  PlayersManager::UnregisterPlayer("Player12");
}

TEST(PlayerMovement, TheHighestStanceWithHeadRoomUnderARoof) {
  Surroundings scene;
  EXPECT_EQ(scene.soldier->CrouchGuess(), 0) << "open sky";
  Object* roof = Object::Create("Roof");
  roof->transform().SetLocalScale({3.f, 0.1f, 3.f});
  roof->AddComponent<BoxCollider>();
  // The roof is 0.1 m thick, so its underside lies at 1.00, 1.60 and 2.45 m. These allow stance 2,
  // 1 and 0: the lowest number is the tallest stance.
  for (const auto& [height, stance] : {std::pair{1.05f, 2}, std::pair{1.65f, 1}, std::pair{2.5f, 0}}) {
    roof->transform().SetPosition({20.f, height, 0.f});
    scene.Frames(1);
    EXPECT_EQ(scene.soldier->CrouchGuess(), stance) << "a roof's underside at " << height - 0.05f << " m";
  }
}

TEST(PlayerMovement, AVehicleInReachIsOfferedBeforeAWeaponInReach) {
  Surroundings scene;
  PlayerControl& soldier = *scene.soldier;
  Weapon* weapon = scene.DropWeapon({});
  VehicleControl* tank = scene.ParkTank({});
  using Type = PlayerControl::InteractionType;
  // The distances bracket both reaches: a weapon is in reach at 1 m but not at 3, a tank at 5.5 m
  // but not at 6.5. Only the second row has both in reach, and there the vehicle wins.
  const struct {
    float weaponAway, tankAway;
    std::optional<Type> offer;
  } cases[] = {
      {1.f, 100.f, Type::pickWeapon}, {1.f, 5.5f, Type::driveVehicle}, {3.f, 5.5f, Type::driveVehicle},
      {1.f, 6.5f, Type::pickWeapon},  {3.f, 6.5f, std::nullopt},
  };
  for (const auto& c : cases) {
    weapon->transform().SetPosition({20.f + c.weaponAway, 0.f, 0.f});
    // The weapon moves along x and the tank along z from the soldier, so each distance can be set
    // on its own.
    tank->transform().SetPosition({20.f, 0.f, c.tankAway});
    // Clears the offer of the previous row, which could otherwise pass for a new one.
    soldier.interactionItem = nullptr;
    soldier.ExposePlayers();
    const std::optional<Type> offered =
        soldier.interactionItem ? std::optional(soldier.interactionItem->type) : std::nullopt;
    EXPECT_EQ(offered, c.offer) << "a weapon " << c.weaponAway << " m away, a tank " << c.tankAway << " m away";
  }
}

TEST(PlayerMovement, ThePromptShowsWhatIsOfferedUntilItIsOutOfReach) {
  Surroundings scene;
  PlayerControl& soldier = *scene.soldier;
  Object* button = Object::Create("Button_Interact");
  auto* prompt = button->AddComponent<CanvasGroup>();
  // Starts hidden, so an alpha of 1 later shows that InteractionControl raised it.
  prompt->alpha = 0.f;
  Object::Create("Image")->transform().SetParent(&button->transform(), false);
  button->transform().GetChild(0)->gameObject().AddComponent<Image>();
  // Must be parented after the image, because the label is fetched as child 1.
  Object::Create("Label")->transform().SetParent(&button->transform(), false);
  Text* label = button->transform().GetChild(1)->gameObject().AddComponent<Text>();
  // No HUD canvas is built in this scene, so the prompt is attached by hand.
  soldier.GetPlayerHud()->interactionButtonCanvas = prompt;

  Weapon* weapon = scene.DropWeapon({21.f, 0.f, 0.f});
  // ExposePlayers finds the offer and InteractionControl shows it, so they run in this order.
  soldier.ExposePlayers();
  soldier.InteractionControl();
  EXPECT_EQ(prompt->alpha, 1.f);
  EXPECT_EQ(label->text, GameUtility::GetWeaponNiceName(static_cast<int>(WeaponModel::MG42)));
  EXPECT_EQ(label->alignment, TextAnchor::MiddleLeft);
  weapon->transform().SetPosition({23.f, 0.f, 0.f});
  // Called without a new search: InteractionControl itself drops an offer that has moved out of
  // reach.
  soldier.InteractionControl();
  EXPECT_FALSE(soldier.interactionItem) << "3 m away";
  EXPECT_EQ(prompt->alpha, 0.f);

  // The tank is 4 m from the soldier, and the weapon still lies 3 m away, out of reach, so only
  // the tank can be offered.
  VehicleControl* tank = scene.ParkTank({24.f, 0.f, 0.f});
  soldier.ExposePlayers();
  soldier.InteractionControl();
  EXPECT_EQ(prompt->alpha, 1.f);
  EXPECT_EQ(label->text, "jagdpanther");
  EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
  tank->transform().SetPosition({30.f, 0.f, 0.f});
  soldier.InteractionControl();
  EXPECT_FALSE(soldier.interactionItem) << "more than 6 m away";
  EXPECT_EQ(prompt->alpha, 0.f);
}
}  // namespace
