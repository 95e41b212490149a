// The soldier's animation: the body's parameters, states and layers on every copy, the
// owner's first-person weapon and camera, the fall of a dead body and the feedback of hits.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "soldier/AnimationRules.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerNetTransform.h"
#include "soldier/Weapon.h"
#include "tests/soldier/SoldierScene.h"

namespace {
using Rules = AnimationRules;
// An absolute margin for values reached by float arithmetic, such as 90 / 170.
constexpr float kTolerance = 1e-4f;

TEST(PlayerAnimationRules, BodyParametersComeFromTheVelocityAndTheLook) {
  struct Case {
    Vector3 velocity;
    int crouch;
    float worldPitch, localPitch;
    Rules::BodyParameters expected;
  };
  // Inputs are the velocity over the stance's full speed: 2.5 crouched already gives 1, and 0.5
  // prone gives 0.5. Speed divides by the standing 5 and never drops below 0.5, so 1 / 5 = 0.2 is
  // raised to 0.5. A pitch of 270 means 90 degrees up, hence 90 / 170, while 10 degrees down gives
  // no aimUp.
  const Case cases[] = {
      {{0, 0, 5}, 0, 0.f, 0.f, {0.f, 1.f, 1.f, 0.f}},
      {{0, 0, 1}, 0, 0.f, 0.f, {0.f, 0.2f, 0.5f, 0.f}},
      {{-5, 0, 0}, 0, 10.f, 10.f, {-1.f, 0.f, 1.f, 0.f}},
      {{0, 0, 2.5f}, 1, 300.f, 300.f, {0.f, 1.f, 0.5f, 1.f}},
      {{0, 0, 0.5f}, 2, 0.f, 0.f, {0.f, 0.5f, 0.5f, 0.f}},
      {{0, 0, 0}, 0, 270.f, 270.f, {0.f, 0.f, 0.5f, 90.f / 170.f}},
  };
  for (const Case& c : cases) {
    const Rules::BodyParameters p = Rules::Body(c.velocity, 5.f, c.crouch, c.worldPitch, c.localPitch);
    SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.z << " stance " << c.crouch);
    EXPECT_NEAR(p.inputX, c.expected.inputX, kTolerance);
    EXPECT_NEAR(p.inputY, c.expected.inputY, kTolerance);
    EXPECT_NEAR(p.speed, c.expected.speed, kTolerance);
    EXPECT_NEAR(p.aimUp, c.expected.aimUp, kTolerance);
  }
  // These are the heights the owner's camera parent settles at, as the scene test further down
  // checks for standing and prone.
  EXPECT_FLOAT_EQ(Rules::PivotHeight(0), 1.8f);
  EXPECT_FLOAT_EQ(Rules::PivotHeight(1), 1.2f);
  EXPECT_FLOAT_EQ(Rules::PivotHeight(2), 0.7f);
}

TEST(PlayerAnimationRules, StatesAndUpperLayersByStanceSprintAndProp) {
  // Sprinting picks its state by the prop: none, pistol or rifle. Without a sprint the stance
  // decides, so a held prop changes nothing for Prone and Crouch.
  EXPECT_EQ(Rules::BodyState(true, 0, false, false), "Sprint");
  EXPECT_EQ(Rules::BodyState(true, 0, true, true), "Sprint_Pistol");
  EXPECT_EQ(Rules::BodyState(true, 0, true, false), "Sprint_Rifle");
  EXPECT_EQ(Rules::BodyState(false, 2, true, false), "Prone");
  EXPECT_EQ(Rules::BodyState(false, 1, true, false), "Crouch");
  EXPECT_EQ(Rules::BodyState(false, 0, false, false), "Movement_Diagonal");

  // The model can set the flag by itself: the Panzerfaust gives true although the last argument is
  // false, while the Panzerchreck with the same argument gives false.
  EXPECT_TRUE(Rules::HandFlag(WeaponModel::WaltherP38, std::nullopt, true));
  EXPECT_FALSE(Rules::HandFlag(WeaponModel::MG42, std::nullopt, false));
  EXPECT_TRUE(Rules::HandFlag(std::nullopt, GadgetModel::Panzerfaust, false));
  EXPECT_FALSE(Rules::HandFlag(std::nullopt, GadgetModel::Panzerchreck, false));

  using W = std::pair<float, float>;
  // A false first flag clears both weights even with the second one set. Otherwise a reload takes
  // the first layer whatever the stance, prone without one clears both, and the last flag, tried
  // standing, moves the weight to the second layer.
  EXPECT_EQ(Rules::UpperBodyWeights(false, true, false, 0, false), W(0, 0));
  EXPECT_EQ(Rules::UpperBodyWeights(true, true, true, 2, true), W(1, 0)) << "a reload wins";
  EXPECT_EQ(Rules::UpperBodyWeights(true, false, false, 2, false), W(0, 0));
  EXPECT_EQ(Rules::UpperBodyWeights(true, false, false, 0, true), W(0, 1));
  EXPECT_EQ(Rules::UpperBodyWeights(true, false, false, 1, false), W(1, 0));

  // An empty result means there is no leg rotation for that case, which differs from a rotation of
  // zero. Angles are compared as written, so 270 and -90 are distinct expectations although they
  // turn the leg the same way.
  EXPECT_EQ(Rules::BipodLeg(WeaponModel::MG42, 0, true), Vector3(270, 0, 0));
  EXPECT_EQ(Rules::BipodLeg(WeaponModel::MG42, 2, false), Vector3(180, 185, -180));
  EXPECT_EQ(Rules::BipodLeg(WeaponModel::BAR1918A2, 0, false), Vector3(-90, 0, 0));
  EXPECT_EQ(Rules::BipodLeg(WeaponModel::BAR1918A2, 1, false), std::nullopt);
}

TEST(PlayerAnimationRules, TheWeaponPoseByCaseWithTheFieldOfViewsPush) {
  Rules::WeaponPoseInput hip;
  // The field of view shifts the weapon along z. At 60 the shift is -0.08 from the hip and +0.004
  // when aimed; the cases at 40 have none.
  hip.camFov = 60.f;
  const Rules::WeaponPose atHip = Rules::WeaponPoseTarget(hip);
  EXPECT_NEAR(atHip.position.z, 0.6f - 0.08f, kTolerance);
  EXPECT_EQ(atHip.rate, 15.f);

  Rules::WeaponPoseInput aimed = hip;
  aimed.aiming = true;
  aimed.aimZ = 0.3f;
  EXPECT_NEAR(Rules::WeaponPoseTarget(aimed).position.z, 0.3f + 0.004f, kTolerance);

  // Copied from the aimed input, so aiming stays on and standing alone has to keep the weapon at
  // the hip. The field of view of 40 removes the push, which lets the position be compared
  // exactly.
  Rules::WeaponPoseInput machineGun = aimed;
  machineGun.mg42 = true;
  machineGun.camFov = 40.f;
  const Rules::WeaponPose standing = Rules::WeaponPoseTarget(machineGun);
  EXPECT_EQ(standing.position, Vector3(0.25f, -0.1f, 0.6f)) << "aimed standing, the MG42 stays at the hip";
  EXPECT_NEAR(standing.angles.z, 15.f, kTolerance);
  EXPECT_EQ(standing.rate, 8.f);
  // The same input with one flag changed: prone lets the aim through, and z becomes aimZ, 0.3.
  machineGun.prone = true;
  EXPECT_NEAR(Rules::WeaponPoseTarget(machineGun).position.z, 0.3f, kTolerance) << "prone it aims";

  // The scope's offset is added to the aimed pose, so y becomes -0.035. Full stick to the right
  // rolls by -1 here, a tenth of the -10 it would be without the scope.
  Rules::WeaponPoseInput scoped = aimed;
  scoped.camFov = 40.f;
  scoped.stickX = 1.f;
  scoped.scoped = true;
  scoped.scopeOffset = {0.f, -0.035f, 0.f};
  const Rules::WeaponPose scope = Rules::WeaponPoseTarget(scoped);
  EXPECT_NEAR(scope.position.y, -0.035f, kTolerance);
  EXPECT_NEAR(scope.angles.z, -1.f, kTolerance) << "the stick's roll damped to a tenth";

  // Both flags are set at once to pin their priority: the throw's position must come out, not the
  // obstacle's.
  Rules::WeaponPoseInput throwing = hip;
  throwing.obstacle = true;
  throwing.throwing = true;
  throwing.camFov = 40.f;
  const Rules::WeaponPose thrown = Rules::WeaponPoseTarget(throwing);
  EXPECT_EQ(thrown.position, Vector3(0.8f, -1.f, 0.6f)) << "the throw replaces the obstacle pose";
  EXPECT_EQ(thrown.rate, 8.f);
}

TEST(PlayerAnimation, ARemoteCopyAnimatesFromItsVelocityAndSprintsByItsProp) {
  // Deployed without its last argument gives a remote copy; the owner's tests below pass true.
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Red", {0, 0, 4});
  Animator& body = SoldierScene::Body(soldier);
  soldier._netTransform->_recivedVel = {0, 0, 5};  // a remote copy moves as its owner reports
  scene.Frames(1);
  EXPECT_FLOAT_EQ(body.GetFloat("InputY"), 1.f);
  EXPECT_FLOAT_EQ(body.GetFloat("Speed"), 1.f);
  // 1 / 5 is 0.2, which the lower limit of the Speed parameter raises to 0.5.
  soldier._netTransform->_recivedVel = {0, 0, 1};
  scene.Frames(1);
  EXPECT_FLOAT_EQ(body.GetFloat("Speed"), 0.5f);

  PlayerCombat& combat = *soldier.GetPlayerCombat();
  struct Case {
    int type;
    int model;
    const char* state;
  };
  soldier.running = true;
  for (const Case c : {Case{0, static_cast<int>(WeaponModel::WaltherP38), "Sprint_Pistol"},
                       Case{0, static_cast<int>(WeaponModel::MG42), "Sprint_Rifle"},
                       Case{2, 0, "Sprint"}}) {
    // Writing the combat fields directly stands for a weapon switch. Type 2 is no weapon, so the
    // body falls back to the plain sprint.
    combat.currInventoryType = c.type;
    combat.currWeaponID = c.model;
    // Thirty frames let the cross-fade from the previous case end; a new state is not taken up
    // while one is still running.
    scene.Frames(30);
    EXPECT_TRUE(SoldierScene::InState(soldier, c.state)) << c.state;
  }
  EXPECT_EQ(body.GetLayerWeight(1), 0.f);

  // A change of mind during a cross-fade waits for it to end.
  soldier.running = false;
  // One frame starts the fade out of the sprint without finishing it, which the assertion confirms
  // before the stance is changed in the middle of it.
  scene.Frames(1);
  ASSERT_TRUE(body.IsInTransition(0));
  EXPECT_TRUE(body.GetNextAnimatorStateInfo(0).IsName("Movement_Diagonal"));
  soldier.crouch = 2;
  scene.Frames(1);
  EXPECT_TRUE(body.GetNextAnimatorStateInfo(0).IsName("Movement_Diagonal"));
  // The ten frames cover the rest of the running fade and the start of the one to Prone that was
  // held back.
  scene.Frames(10);
  EXPECT_TRUE(SoldierScene::InState(soldier, "Prone"));

  // Looking up 90 degrees while standing raises the rifle.
  soldier.crouch = 0;
  // A pitch of -90 is the same as 270, the rule table's case of looking straight up.
  soldier.camParent->transform().SetLocalEulerAngles({-90, 0, 0});
  scene.Frames(1);
  EXPECT_NEAR(body.GetFloat("AimUp"), 90.f / 170.f, kTolerance);
}

TEST(PlayerAnimation, TheChestFollowsTheAimAfterTheAnimationAndTheHitBoxesFollowThePose) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Blue", {0, 0, 4});
  CharacterGraphics& model = SoldierScene::Model(soldier);
  // Read before any stance change, because the bone moves with the pose and the comparison at the
  // end needs the standing height.
  const float standingHead = model.GetBoneHead()->position().y;
  soldier.camParent->transform().SetLocalEulerAngles({30, 0, 0});
  // Standing, the chest takes the look divided by 1.5: 30 / 1.5 = 20.
  scene.Frames(1);
  EXPECT_NEAR(model.GetBoneChest()->eulerAngles().x, 20.f, 1e-2f) << "a third less than the look";
  soldier.crouch = 1;
  scene.Frames(1);
  // Crouching adds 67.5 before the division: (30 + 67.5) / 1.5 = 65. One frame is enough, since
  // this turn does not wait for the body's cross-fade.
  EXPECT_NEAR(model.GetBoneChest()->eulerAngles().x, (30.f + 67.5f) / 1.5f, 1e-2f);

  // Prone, the head lies low: its hit box went down with the pose.
  soldier.crouch = 2;
  // Unlike the chest's turn, the lowered head comes from the animated pose, so the fade to Prone
  // gets time to finish.
  scene.Frames(40);
  EXPECT_GT(standingHead, 1.4f);
  EXPECT_LT(model.GetBoneHead()->position().y, 0.6f);
}

TEST(PlayerAnimation, TheOwnersWeaponPivotAndCameraMoveByFieldOfViewAndStance) {
  SoldierScene scene;
  PlayerControl& local = scene.Deployed("Blue", Vector3::zero, true);
  PlayerCombat& combat = *local.GetPlayerCombat();
  // The owner's weapon pose reads the held item, so the inventory needs a real Weapon, and the
  // current index has to point at it.
  Object* rifle = Object::Instantiate(ArmsContent::WeaponTemplate(WeaponModel::M1Garand));
  InventoryItem held;
  held.weapon = rifle->GetComponent<Weapon>();
  combat.inventory = {held};
  combat.currentInventoryItem = 0;
  local.camFov = 60.f;
  // Three seconds let the pivot and the camera settle, so the checks can compare with the final
  // pose instead of a point on the way.
  scene.engine.Advance(3.f, 1.f / 60.f);
  const Vector3 pivot = combat.weaponTransform->transform().localPosition();
  EXPECT_NEAR(pivot.z, 0.6f - 0.08f, 1e-3f);
  EXPECT_NEAR(local.camParent->transform().localPosition().y, 1.8f, 1e-3f);

  combat.aiming = true;
  local.crouch = 2;
  scene.engine.Advance(3.f, 1.f / 60.f);
  // The aimed depth is the weapon's own offset plus the 0.004 push of a 60 degree field of view.
  // Both cameras must drop to the prone height of 0.7 together.
  EXPECT_NEAR(combat.weaponTransform->transform().localPosition().z, held.weapon->aimZoffset + 0.004f, 1e-3f);
  EXPECT_NEAR(local.camParent->transform().localPosition().y, 0.7f, 1e-3f);
  EXPECT_NEAR(combat.weaponCam->transform().localPosition().y, 0.7f, 1e-3f);
  EXPECT_FLOAT_EQ(local._camAnim->GetFloat("IdleSpeed"), 0.f);
}

// A soldier killed on a floor, lying there at rest.
PlayerControl& DeadOnTheGround(SoldierScene& scene) {
  Object* floor = Object::Create("Floor");
  // The box is 1 high and centred at -0.5, so its top lies at y = 0.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  PlayerControl& soldier = scene.Deployed("Red");
  soldier.SetHealth(0);
  // Callers throw the body from rest, so it gets time to die and settle first.
  scene.Frames(120);
  return soldier;
}

TEST(PlayerAnimation, ADeadBodyFallsWhileFastAndLandsInItsLastPose) {
  SoldierScene scene;
  PlayerControl& soldier = DeadOnTheGround(scene);
  // Thrown up by a blast: the way up slows it from the first step on.
  soldier.myRigid->SetVelocity({0, 2.9f, 0});
  // 2.9 is just under the 3 m/s limit and the climb slows it further, so the fall must not start.
  scene.Frames(2);
  EXPECT_FALSE(SoldierScene::InState(soldier, "Falling"));
  // The body comes down and rests again before the next throw, keeping the two speeds apart.
  scene.Frames(120);
  // Starting at 6 leaves room for the slowing during the ten frames.
  soldier.myRigid->SetVelocity({0, 6.f, 0});
  scene.Frames(10);
  EXPECT_TRUE(SoldierScene::InState(soldier, "Falling")) << "faster than 3 m/s";

  Object* bullet = Object::Create("Bullet");
  // The tag is what tells a bullet from the ground; the object created below without one counts as
  // a landing.
  bullet->tag = "Bullet";
  Collision hit;
  hit.collider = bullet->AddComponent<BoxCollider>();
  // The callback is called by hand, so the result does not depend on the physics step. No frame
  // runs before the state is read, which means a landing must switch the pose at once, without a
  // fade.
  soldier.OnCollisionEnter(hit);
  EXPECT_TRUE(SoldierScene::InState(soldier, "Falling")) << "a bullet is no landing";
  Collision ground;
  ground.collider = Object::Create("Ground")->AddComponent<BoxCollider>();
  soldier.OnCollisionEnter(ground);
  const AnimatorStateInfo landed = SoldierScene::Body(soldier).GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(landed.IsName("Death_Back"));
  // 2.2 s into a clip of 2 s is 1.1. A normalized time above 1 is past the end, where the body
  // holds its last pose.
  EXPECT_NEAR(landed.normalizedTime, 2.2f / 2.f, kTolerance);
}

// A dead body thrown down onto the ground: when it lands in the very step that made it fast,
// or while its fall is still fading in, it lies in its landed pose from then on, not flailing
// on the ground.
TEST(PlayerAnimation, ADeadBodyThrownDownOntoTheGroundLiesStillOnceItLands) {
  struct Case {
    const char* what;
    float height, speed;
  };
  // Both speeds are above the 3 m/s that starts a fall. From height 0 the ground stops the body in
  // the same step; from 0.3 it has a moment in the air, so the fade to Falling can begin before it
  // lands.
  const Case cases[] = {{"lands in the step", 0.f, -6.f}, {"lands as its fall fades in", 0.3f, -5.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new scene for each case, so no animator state or velocity carries over.
    SoldierScene scene;
    PlayerControl& soldier = DeadOnTheGround(scene);
    Rigidbody& body = *soldier.myRigid;
    // The lift comes before the push and is zero in the first case.
    body.SetPosition(body.position() + Vector3::up * c.height);
    body.SetVelocity({0, c.speed, 0});
    Animator& animator = SoldierScene::Body(soldier);
    int landedFrames = 0;
    // Stops after 20 frames on the ground, or after 60 in all if the body never lands.
    for (int frame = 0; frame < 60 && landedFrames < 20; ++frame) {
      scene.Frames(1);
      // Still dropping faster than 1 m/s means not landed yet. Once one frame has counted as
      // landed the speed is no longer asked, so a later bounce cannot skip the checks.
      if (landedFrames == 0 && body.velocity().y < -1.f) continue;
      ++landedFrames;
      ASSERT_FALSE(animator.GetCurrentAnimatorStateInfo(0).IsName("Falling")) << landedFrames << " frames after landing";
      // During a fade the current state is still the old one, so a fall that is just starting
      // shows up in the next state alone.
      ASSERT_FALSE(animator.IsInTransition(0) && animator.GetNextAnimatorStateInfo(0).IsName("Falling"))
          << landedFrames << " frames after landing";
    }
    // Without this the case would pass even if the body never landed and the checks in the loop
    // never ran.
    EXPECT_EQ(landedFrames, 20);
  }
}

TEST(PlayerAnimation, AHitShakesTheVictimsCameraAndOnlyAnAttackerLightsTheIndicator) {
  SoldierScene scene;
  scene.match->soundFX = Object::Create("SoundFX")->AddComponent<AudioSource>();
  PlayerControl& victim = scene.Deployed("Blue", Vector3::zero, true);
  // The HUD's marks, as its set-up finds them in a match, faded out.
  PlayerHUD& hud = *victim.GetPlayerHud();
  hud.hit_Indicator = Object::Create("Hit_Indicator")->AddComponent<Image>();
  hud.crosshairHit = Object::Create("Hit_Crosshair")->AddComponent<Image>();
  // Clear at the start, so that any colour seen later comes from the calls under test.
  hud.hit_Indicator->color = hud.crosshairHit->color = Color::clear;
  const Color opaqueRed{1.f, 0.f, 0.f, 1.f};

  // A hit without an attacker still shakes the camera, sets the regeneration cooldown and sounds;
  // it just leaves the indicator dark and records nobody.
  victim.GotHitFrom(nullptr);
  EXPECT_EQ(hud.hit_Indicator->color, Color::clear);
  EXPECT_EQ(victim.GetGotHitFrom(), nullptr);
  EXPECT_FLOAT_EQ(victim.camShake, 1.f);
  EXPECT_FLOAT_EQ(victim.healthRegenCooldown, 30.f);
  EXPECT_TRUE(scene.match->soundFX->isPlaying()) << "the impact still sounds";
  // The shake falls from 1 to 0 in a third of a second, so 0.34 s is just past its end.
  scene.engine.Advance(0.34f, 1.f / 60.f);
  EXPECT_NEAR(victim.camShake, 0.f, 1e-3f) << "gone in a third of a second";

  // The victim's own object is treated like no attacker: nothing is recorded.
  victim.GotHitFrom(&victim.gameObject());
  EXPECT_EQ(victim.GetGotHitFrom(), nullptr) << "not its own attacker";
  Object* enemy = Object::Create("Player9");
  victim.GotHitFrom(enemy);
  EXPECT_EQ(hud.hit_Indicator->color, opaqueRed);
  EXPECT_EQ(victim.GetGotHitFrom(), enemy);

  // Being hit lights the indicator but not the crosshair mark, which waits for HitMarker.
  EXPECT_EQ(hud.crosshairHit->color, Color::clear);
  victim.HitMarker(true);
  EXPECT_EQ(hud.crosshairHit->color, opaqueRed);

  victim.HitReaction();
  // Read with no frame in between: the call itself starts the fade on layer 4 and sets its weight
  // to 0.5.
  EXPECT_TRUE(SoldierScene::Body(victim).GetNextAnimatorStateInfo(4).IsName("Reaction"));
  EXPECT_FLOAT_EQ(SoldierScene::Body(victim).GetLayerWeight(4), 0.5f);
  // Set so that the reset has something to clear. It must also take the reaction layer back to 0
  // and return the body to its standing state at once, as no frame runs before the checks.
  victim.running = true;
  victim.ResetAnimator();
  EXPECT_FALSE(victim.running);
  EXPECT_FLOAT_EQ(SoldierScene::Body(victim).GetLayerWeight(4), 0.f);
  EXPECT_TRUE(SoldierScene::InState(victim, "Movement_Diagonal"));
}
}  // namespace
