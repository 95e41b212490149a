// The soldier model of a player object: its detail levels, the rebuild for a new team,
// what shows in each view, the loose helmet, the hand paint and the hand prop.
#include <gtest/gtest.h>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "frontend/GameSettings.h"
#include "soldier/AnimatorTime.h"
#include "soldier/BoneLookAt.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/Weapon.h"
#include "tests/soldier/SoldierScene.h"

namespace {
// Names come back in sibling order, so the exact lists compared below also catch a box left over
// from an earlier build, not just a missing part.
std::vector<std::string> ChildNames(const Transform& parent) {
  std::vector<std::string> names;
  for (const Transform* child : parent.children()) names.push_back(child->gameObject().name);
  return names;
}

// Tells the level from which object is switched on: 0 for the full model, 1 or 2 for a box, -1
// when all three are off. The full model is asked first, so a box wrongly left on beside it would
// go unnoticed here.
int ActiveLevel(const CharacterGraphics& model) {
  if (model.characterObject->activeSelf()) return 0;
  return model.LOD1->activeSelf() ? 1 : model.LOD2->activeSelf() ? 2 : -1;
}

TEST(SoldierDetail, TheLevelFollowsTheDistanceFromThePointAheadOfTheCameraAndTheGraphicsLevel) {
  struct Case {
    float distance;
    int graphics;
    int level;
  };
  // The pairs 150/151 at graphics 3 and 400/401 at graphics 2 pin the limits as inclusive: the
  // limit itself still gets the finer level. Graphics 0 at 60 m gives the same level as graphics
  // 1.
  for (const Case& c : {Case{60.f, 1, 1}, Case{60.f, 0, 1}, Case{60.f, 2, 0}, Case{150.f, 3, 0}, Case{151.f, 3, 1},
                        Case{201.f, 1, 2}, Case{400.f, 2, 1}, Case{401.f, 2, 2}})
    EXPECT_EQ(CharacterGraphics::LODLevel(c.distance, c.graphics), c.level) << c.distance << " m at " << c.graphics;
  // The point lies straight ahead of the camera and moves out as the view narrows: 25 m at 60
  // degrees, 45 m at 30. Distances are measured from it, which is how zooming in brings detail to
  // far soldiers.
  EXPECT_EQ(CharacterGraphics::LODReferencePoint({0, 2, 0}, {0, 0, 1}, 60.f), Vector3(0, 2, 25));
  EXPECT_EQ(CharacterGraphics::LODReferencePoint({0, 2, 0}, {0, 0, 1}, 30.f), Vector3(0, 2, 45));
}

// The soldier stands at z = 90, so the point at z = 25 leaves 65 m and the point at z = 45 leaves
// 45 m. Only the field of view changes between the first two checks.
TEST(SoldierDetail, AScopeKeepsFarSoldiersDetailedAndADeadOneKeepsItsLevel) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Blue", {0, 0, 90});
  CharacterGraphics& model = SoldierScene::Model(soldier);
  ASSERT_EQ(model.graphicsAmount, static_cast<int>(GraphicsAmount::medium));
  model.CheckLOD();
  EXPECT_EQ(ActiveLevel(model), 1) << "65 m from the point 25 m ahead";
  scene.camera->fieldOfView = 30.f;
  model.CheckLOD();
  EXPECT_EQ(ActiveLevel(model), 0) << "45 m from the point 45 m ahead";

  soldier.crouch = 2;
  // With the wide view back the distance is 65 m again, which gave level 1 above. Level 0 after
  // the next check can therefore only come from the soldier being dead.
  scene.camera->fieldOfView = 60.f;
  soldier.SetHealth(0);
  model.CheckLOD();
  EXPECT_EQ(ActiveLevel(model), 0) << "frozen while dead";
  // SetLOD is called directly because CheckLOD leaves a dead soldier's level alone. The boxes have
  // no bones to pose, so their transforms must show the prone stance, crouch 2.
  model.SetLOD(1);
  EXPECT_NEAR(model.LOD1->transform().localEulerAngles().x, 90.f, 1e-3f) << "the box lies down with a prone owner";
  EXPECT_EQ(model.LOD2->transform().localPosition(), Vector3(0, 0.25f, 0));
  // No frame runs between the death and this call, so the finished death pose has to be set by the
  // switch itself. If the animation merely started here, normalizedTime would be near 0 instead of
  // 1.
  model.SetLOD(0);
  const AnimatorStateInfo pose = SoldierScene::Body(soldier).GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(pose.IsName("Death_Back"));
  EXPECT_FLOAT_EQ(pose.normalizedTime, 1.f) << "back on the full model it lies in its last pose";
}

// No team is assigned before the first build, so this covers the default model as well as the
// change of team. The rebuild must replace the parts, the material, the hand's gun holder and the
// cached collider and renderer lists together.
TEST(SoldierModel, ANewSoldierWearsTheUKModelAndJoiningRedRebuildsItAsGERWithoutLeftoverBoxes) {
  SoldierScene scene;
  Object* player = Object::Instantiate("Player", Vector3(0, 0, 5), Quaternion::identity);
  PlayerControl& soldier = *player->GetComponent<PlayerControl>();
  soldier.SetupPlayer();
  // Grenades in hand: no prop joins the model's parts.
  soldier.GetPlayerCombat()->currInventoryType = static_cast<int>(InventoryType::grenade);
  scene.Frames(2);
  CharacterGraphics& model = SoldierScene::Model(soldier);
  const Transform& graphics = model.graphicsParent->transform();
  EXPECT_EQ(ChildNames(graphics), (std::vector<std::string>{"Soldier_UK", "SoldierLOD_UK", "LOD2"}))
      << "the template's own box went with the first build";
  EXPECT_EQ(model.lastTeam, "Lobby");

  // Setting the field is all that is needed: the next frame notices that the team differs from the
  // one last built and rebuilds the model.
  soldier.team = "Red";
  scene.Frames(1);
  EXPECT_EQ(ChildNames(graphics), (std::vector<std::string>{"Soldier_GER", "SoldierLOD_GER", "LOD2"}));
  EXPECT_EQ(model.GetCharacterObject()->name, "Soldier_GER");
  EXPECT_EQ(model.LOD2->GetComponent<Renderer>()->sharedMaterial(), scene.library->nations[0]->soldierMat[0]);
  EXPECT_EQ(model.GetGunHolder()->transform().parent(),
            model.GetAnimator()->GetBoneTransform(HumanBodyBones::RightHand));
  int heads = 0;
  // A Ref turns false once its object is destroyed, so the assertion inside the loop catches
  // colliders still listed from the UK model that was just replaced.
  for (const Ref<Collider>& collider : model.GetColliders()) {
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->gameObject().layer, Physics::BodyLayer) << collider->gameObject().name;
    heads += collider->gameObject().name == "Head";
  }
  EXPECT_EQ(heads, 1);
  // Passing true also counts renderers on inactive children. The two added are the single
  // renderers of the LOD1 and LOD2 boxes, which are not under the full model.
  EXPECT_EQ(model.GetCharacterRenderer().size(),
            model.GetCharacterObject()->GetComponentsInChildren<Renderer>(true).size() + 2)
      << "the full model's, LOD1's and LOD2's";
}

// A true flag means hidden, but in two ways: the local soldier's renderers still cast shadows,
// while another soldier's are switched off altogether. Both soldiers get the same seat and view in
// each case, so any difference in their flags comes from which of them is local.
TEST(SoldierModel, TheVisibilityFlagFollowsTheFirstPersonCameraAndTheSeatsView) {
  SoldierScene scene;
  PlayerControl& local = scene.Deployed("Blue", Vector3::zero, true);
  PlayerControl& other = scene.Deployed("Red", {2, 0, 0});
  struct Seat {
    bool seated;
    VehicleView view;
    bool hides;
  };
  Seat seat{};
  // A tank whose one seat both soldiers are assigned to while "seated".
  auto* tank = Object::Create("Tank")->AddComponent<VehicleControl>();
  tank->vehicleSeats.emplace_back();
  tank->vehicleSeats[0].seat = &Object::Create("Seat0")->transform();
  VehiclesManager::RegisterVehicle(5, tank);
  // Reads the shared seat variable by reference, so the loop below assigns the case first and then
  // calls this. On foot the vehicle, its id and both seat indexes are reset too, so nothing
  // carries over from the case before.
  const auto seatBoth = [&] {
    tank->vehicleSeats[0].hideCharacterModel = seat.hides;
    for (PlayerControl* player : {&local, &other}) {
      PlayerVehicle& place = *player->GetPlayerVehicle();
      place.currentVehicle = seat.seated ? tank : nullptr;
      place.currentVehicleId = seat.seated ? 5 : 0;
      place.currentVehicleSeat = place.lastVehicleSeat = seat.seated ? 0 : -1;
      place.curVehicleView = seat.view;
    }
  };
  Camera* firstPerson = local.GetLocalCamera();
  struct Case {
    Seat seat;
    bool firstPerson;
    bool local;
    bool other;
  };
  // On foot only the first-person camera hides the local soldier. In the far view an open seat
  // shows it even with that camera enabled, while a closed seat hides both. The last row shows
  // that a closed seat alone does not set the local flag: in the scope view with the camera off,
  // only the other soldier is hidden.
  const Case cases[] = {
      {{false, VehicleView::interior, false}, true, true, false},
      {{false, VehicleView::interior, false}, false, false, false},
      {{true, VehicleView::far, true}, true, true, true},
      {{true, VehicleView::far, false}, true, false, false},
      {{true, VehicleView::interior, false}, true, true, false},
      {{true, VehicleView::scope, true}, false, false, true},
  };
  for (const Case& c : cases) {
    seat = c.seat;
    seatBoth();
    firstPerson->SetEnabled(c.firstPerson);
    scene.Frames(1);
    SCOPED_TRACE(std::string(c.seat.seated ? "seated" : "on foot") + " view " +
                 std::to_string(static_cast<int>(c.seat.view)) + (c.firstPerson ? " first person" : ""));
    EXPECT_EQ(SoldierScene::Model(local).characterVisiblity, c.local);
    EXPECT_EQ(SoldierScene::Model(other).characterVisiblity, c.other);
    const Renderer& own = *SoldierScene::Model(local).GetCharacterRenderer().front();
    EXPECT_EQ(own.shadowCastingMode, c.local ? ShadowCastingMode::ShadowsOnly : ShadowCastingMode::On);
    EXPECT_EQ(SoldierScene::Model(other).GetCharacterRenderer().front()->enabled(), !c.other);
  }

  // A model built while the flag is set wears it at once.
  other.team = "Blue";
  scene.Frames(1);
  // The last case left this soldier's flag true and its seat unchanged, so the flag does not
  // change on this frame. The new renderers must take it from the rebuild, not from a change of
  // visibility.
  EXPECT_FALSE(SoldierScene::Model(other).GetCharacterRenderer().front()->enabled());
}

// The loose helmet is a separate copy, kept inactive until it is dropped. Dropping swaps it with
// the one on the head, and the return swaps them back and makes the copy the soldier's child
// again.
TEST(SoldierModel, TheHelmetFliesOffADeadSoldierOnFootAndComesBackAfterEightSeconds) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Red", {0, 0, 3});
  CharacterGraphics& model = SoldierScene::Model(soldier);
  ASSERT_TRUE(model.helmet && model.originalHelmet);
  Object& copy = model.helmet->gameObject();
  EXPECT_EQ(copy.name, "_Helmet_" + soldier.gameObject().name);
  EXPECT_EQ(copy.layer, Physics::ItemLayer);
  EXPECT_FALSE(copy.activeSelf());

  Object* seat = Object::Create("Seat");
  // A plain parent object is enough to count as seated here; no vehicle is set up.
  soldier.transform().SetParent(&seat->transform());
  model.DropHelmet();
  EXPECT_FALSE(copy.activeSelf()) << "a seated soldier keeps its helmet";

  soldier.transform().SetParent(nullptr);
  model.DropHelmet();
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_EQ(copy.transform().parent(), nullptr);
  EXPECT_FALSE(model.originalHelmet->activeSelf());
  // The two advances add up to 8.0 s from either side of the limit: 7.9 s must leave the helmet
  // lying, and 8.1 s in total must have brought it back.
  scene.engine.Advance(7.9f, 0.1f);
  EXPECT_TRUE(copy.activeSelf());
  scene.engine.Advance(0.2f, 0.1f);
  EXPECT_FALSE(copy.activeSelf());
  EXPECT_EQ(copy.transform().parent(), &soldier.transform());
  EXPECT_TRUE(model.originalHelmet->activeSelf());

  // Thrown off, it is no longer the soldier's child, yet it goes with its soldier.
  model.DropHelmet();
  // The plain reference would dangle after the destruction, so a Ref is taken first; it reads as
  // false once the helmet is gone. Only one frame passes, so the eight-second return cannot be
  // what removes it.
  const Ref<Object> thrown = &copy;
  Object::Destroy(&soldier.gameObject());
  scene.Frames(1);
  EXPECT_FALSE(thrown);
}

// The held weapon's own renderers include the sleeves, found by name, and these take the uniform
// material of the soldier's nation.
TEST(SoldierModel, HandPaintDressesTheSleevesInTheUniformAndWarnsWithoutAnyParts) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Red", Vector3::zero, true);
  CharacterGraphics& model = SoldierScene::Model(soldier);
  Object* rifle = Object::Instantiate(ArmsContent::WeaponTemplate(WeaponModel::Kar98k));
  InventoryItem held;
  held.weapon = rifle->GetComponent<Weapon>();
  model.UpdateHandPaint(&held);
  int sleeves = 0;
  for (const Ref<Renderer>& part : held.weapon->weaponRender)
    if (part->gameObject().name.find("KorvSoldier") != std::string::npos) {
      EXPECT_EQ(part->sharedMaterial(), scene.library->nations[0]->soldierMat[0]);
      ++sleeves;
    }
  // Guards the loop above, which would pass without checking anything if no part had the expected
  // name.
  EXPECT_EQ(sleeves, 1);

  held.weapon->weaponRender.clear();
  model.UpdateHandPaint(&held);
  EXPECT_EQ(scene.Logged("[CharGFX] no renderer found > " + soldier.gameObject().name), 1);
}

TEST(SoldierModel, TheHandPropFollowsTheHeldModelAndAnUnknownOneShowsNone) {
  SoldierScene scene;
  PlayerControl& soldier = scene.Deployed("Blue");
  PlayerCombat& combat = *soldier.GetPlayerCombat();
  ASSERT_TRUE(combat.inventoryProp) << "kind 0 and model 0 until the owner says otherwise";
  combat.currInventoryType = static_cast<int>(InventoryType::weapon);
  combat.currWeaponID = static_cast<int>(WeaponModel::MG42);
  scene.Frames(2);
  ASSERT_TRUE(combat.inventoryProp && combat.inventoryProp->weapon);
  EXPECT_EQ(combat.inventoryProp->weapon->gameObject().transform().parent(),
            &SoldierScene::Model(soldier).GetGunHolder()->transform());

  struct Held {
    int type;
    int model;
  };
  // Each pair follows a state where a prop was or could have been shown, and runs for three
  // frames. That makes fifteen frames in all but only three log lines, so a bad report is not
  // repeated on every frame.
  for (const Held held : {Held{0, 99}, Held{0, -1}, Held{1, 5}, Held{7, 0}, Held{2, 0}}) {
    combat.currInventoryType = held.type;
    combat.currWeaponID = held.model;
    scene.Frames(3);
    EXPECT_FALSE(combat.inventoryProp) << held.type << "/" << held.model;
  }
  EXPECT_EQ(scene.Logged("which has no hand prop"), 3) << "each bad report once, kinds without props silently";

  // A valid report after the bad ones must arm the hand again: a refused model may not block later
  // ones.
  combat.currInventoryType = static_cast<int>(InventoryType::gadget);
  combat.currWeaponID = static_cast<int>(GadgetModel::Bazooka);
  scene.Frames(2);
  ASSERT_TRUE(combat.inventoryProp);
  EXPECT_TRUE(combat.inventoryProp->gadget);
}

// The bot is wired by hand from plain objects, with an NpcControl in place of a player, to show
// that the model reads team, stance and seat from either kind of owner.
TEST(SoldierModel, ABotCarriesTheSameModelAndHidesItInAClosedSeat) {
  SoldierScene scene;
  Object* bot = Object::Create("NPC7");
  Object* graphics = Object::Create("Graphics");
  graphics->transform().SetParent(&bot->transform(), false);
  auto* model = bot->AddComponent<CharacterGraphics>();
  model->graphicsParent = graphics;
  model->LOD2 = Object::Instantiate("SoldierLOD_UK", &graphics->transform());
  auto* npc = bot->AddComponent<NpcControl>();
  model->npcControl = npc;
  npc->team = "Red";
  npc->crouch = 1;
  npc->SetupNPC();
  model->UpdateGraphics();
  EXPECT_EQ(model->GetCharacterObject()->name, "Soldier_GER");
  ASSERT_TRUE(npc->inventoryProp) << "the new model's hand is armed";
  EXPECT_EQ(npc->inventoryProp->weapon->transform().parent(), &model->GetGunHolder()->transform());
  model->SetLOD(2);
  EXPECT_EQ(model->LOD2->transform().localScale(), Vector3(0.5f, 1.5f, 0.5f)) << "crouched";
  model->SetLOD(0);

  // In a seat that hides its occupant, the model and the hand prop go.
  Object* prop = Object::Instantiate(ArmsContent::WeaponPropTemplate(WeaponModel::MP40));
  // Replaces the bot's own prop with one the test holds a pointer to, so that its active state can
  // be checked directly.
  npc->inventoryProp = std::make_shared<InventoryItem>();
  npc->inventoryProp->weapon = prop->GetComponent<Weapon>();
  auto* tank = Object::Create("Vehicle9")->AddComponent<VehicleControl>();
  tank->vehicleSeats.resize(2);
  npc->currentVehicle = tank;
  // Seat 1 still has its default hideCharacterModel, which hides the occupant; the flag is cleared
  // further down to show the same seat open.
  npc->currentVehicleSeat = 1;
  model->UpdateGraphics();
  EXPECT_FALSE(prop->activeSelf());
  EXPECT_FALSE(model->GetCharacterRenderer().front()->enabled());
  tank->vehicleSeats[1].hideCharacterModel = false;
  model->UpdateGraphics();
  EXPECT_TRUE(prop->activeSelf()) << "an open seat shows its occupant";
}
}  // namespace

namespace {
TEST(SceneDressing, AnimatorTimeScrubsItsStateAndBoneLookAtTurnsItsBoneAfterTheAnimation) {
  SoldierScene scene;
  Object* soldier = Object::Instantiate("Soldier_GER", Vector3::zero, Quaternion::identity);
  auto* look = soldier->AddComponent<BoneLookAt>();
  Object* target = Object::Create("Target");
  target->transform().SetPosition({5, 0, 0});
  look->lookat = &target->transform();
  // The target lies along +x from the soldier at the origin, so the spine must end up facing
  // right. An animation applied after the turn would overwrite it.
  scene.Frames(2);
  const Transform& spine = *soldier->GetComponent<Animator>()->GetBoneTransform(HumanBodyBones::Spine);
  EXPECT_NEAR(Vector3::Distance(spine.forward(), Vector3::right), 0.f, 1e-4f);

  auto* circling = Object::Create("Turntable")->AddComponent<Animator>();
  circling->SetController(AnimatorControllerBuilder("Turntable").Layer("Base", 1.f).State("CircleAround", 4.f, true).Build());
  auto* time = circling->gameObject().AddComponent<AnimatorTime>();
  // The slider gains 0.1 a second whatever the state's 4 s length: 5 s gives 0.5, and 10.5 s in
  // total wraps round to about 0.05. The animator's speed is held at 0, so its time comes from the
  // slider alone. The tolerance of 0.011 covers one 0.1 s step, worth 0.01.
  scene.engine.Advance(5.f, 0.1f);
  EXPECT_FLOAT_EQ(circling->speed, 0.f);
  EXPECT_NEAR(time->slider, 0.5f, 0.011f);
  EXPECT_NEAR(circling->GetCurrentAnimatorStateInfo(0).normalizedTime, time->slider, 0.011f);
  scene.engine.Advance(5.5f, 0.1f);
  EXPECT_LT(time->slider, 0.1f) << "past a full pass it starts again";
}
}  // namespace
