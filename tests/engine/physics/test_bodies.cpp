/*
 * Drives rigid bodies through the engine's fixed steps and compares where they end up with figures
 * worked out by hand. A test builds boxes, capsules or meshes, runs a number of 0.02 s steps, then
 * reads the transform, the velocity or a ray hit. Transforms and bodies feed each other: a step
 * writes the body's pose to its transform, and a transform moved between steps is taken over by
 * the body. Tests that repeat a scene with another setting destroy its objects and run one more
 * step first, so that the rounds do not meet.
 */
#include <cmath>
#include <functional>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {
using Bodies = PhysicsFixture;

// Counts the starts of touches, so a bullet that passes through a wall can be told from one that
// was stopped.
struct HitCounter : Component {
  int enters = 0;
  void OnCollisionEnter(const Collision&) override { ++enters; }
};

TEST_F(Bodies, AFallingBodyMovesItsTransformAndATransformMovedBetweenStepsMovesTheBody) {
  Floor();
  Rigidbody* box = BodyBox("Box", {0, 3, 0}, {1, 1, 1});
  // Ten steps are 0.2 s, enough for a speed near 1.96 m/s downward.
  Steps(10);
  const float falling = box->transform().position().y;
  EXPECT_LT(falling, 3.f);
  EXPECT_LT(box->velocity().y, -1.f);
  Steps(100);
  // The floor's top is at 0 and the box is 1 m high, so its centre comes to rest at 0.5.
  EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f) << "rests on the floor";

  // Writes the transform and not the body. The next step must start from here: at 1 m/s it adds
  // 0.02 m to x.
  box->transform().SetPosition({5, 4, 0});
  box->SetVelocity({1, 0, 0});
  Steps(1);
  EXPECT_GT(box->transform().position().x, 5.f) << "moves on from where it was put, keeping its velocity";
  EXPECT_LT(box->transform().position().y, 4.f);
  EXPECT_NEAR(box->position().x, box->transform().position().x, 1e-5f);
}

TEST_F(Bodies, AnInterpolatedBodyShowsAPoseBetweenItsLastTwoStepsAndStillFallsFreely) {
  Rigidbody* ball = BodyBox("Ball", {0, 50, 0}, {1, 1, 1});
  ball->interpolation = RigidbodyInterpolation::Interpolate;
  ball->angularDrag = 0.f;
  Steps(5);
  engine.Frame(0.01f);  // half a step: no step this frame
  // The shown pose lies between the last two steps, so for a falling ball it is higher than the
  // body's own position.
  const float shown = ball->transform().position().y;
  EXPECT_GT(shown, ball->position().y) << "a step behind the physics";
  // 5 steps of 0.02 s, one frame of 0.01 s and these 89 make exactly 1 s.
  for (int i = 0; i < 89; ++i) engine.Frame(0.01f);
  // 1 s of free fall: interpolated poses were not taken for moves of the transform.
  EXPECT_NEAR(ball->velocity().y, -9.81f, 0.05f);
  // A simulation that adds speed before it moves falls 9.81 * 0.02² * (1 + ... + 50), about 5.00
  // m, where the formula gives 4.905 m. The tolerance leaves room for that.
  EXPECT_NEAR(ball->position().y, 50.f - 0.5f * 9.81f, 0.15f);
}

TEST_F(Bodies, AnInterpolatedBodyTurnedEveryFrameKeepsItsSpeed) {
  Rigidbody* ball = BodyBox("Ball", {0, 50, 0}, {1, 1, 1});
  ball->interpolation = RigidbodyInterpolation::Interpolate;
  ball->useGravity = false;
  ball->SetVelocity({5, 0, 0});
  // 60 frames cover one second but only about 50 steps, so some frames turn the ball without a
  // step. If such a turn also wrote back the interpolated position, the ball would be pulled back
  // each time and fall short of 5 m.
  for (int i = 0; i < 60; ++i) {
    ball->MoveRotation(Quaternion::Euler(0.f, static_cast<float>(i), 0.f));
    engine.Frame(1.f / 60.f);
  }
  EXPECT_NEAR(ball->position().x, 5.f, 0.15f) << "a second at 5 m/s: turning does not hold it back";
  // The last angle asked for is 59 degrees; 1.5 degrees of slack allow for a final turn that no
  // step has taken up yet.
  EXPECT_NEAR(ball->rotation().eulerAngles().y, 59.f, 1.5f);
}

TEST_F(Bodies, ChildCollidersMoveWithTheirBodyAndRaysReportTheChildAndTheBody) {
  Floor();
  Rigidbody* body = BodyBox("Tank", {0, 4, 0}, {2, 1, 2}, 10.f);
  Object* turret = StaticBox("Turret", {0, 0, 0}, {1, 1, 1});
  // With false the turret keeps its local pose rather than its world pose, and the next line then
  // sets it 1 m above the body's centre.
  turret->transform().SetParent(&body->transform(), false);
  turret->transform().SetLocalPosition({0, 1, 0});
  Steps(120);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
  // The collider names the part that was hit, while the rigidbody and the transform name the body
  // that carries it. Code that looks for the tank from a hit on its turret relies on this
  // difference.
  EXPECT_EQ(hit.collider, turret->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, &body->transform());
  EXPECT_EQ(hit.transform->root().gameObject().name, "Tank");
  // The turret's centre is 1 m above the body's and its top half a metre more, hence 1.5.
  EXPECT_NEAR(hit.point.y, body->transform().position().y + 1.5f, 0.01f);
}

// An animated soldier's hit box: a box in a body's compound, a bone between them, and a
// trigger that follows the body on its own.
TEST_F(Bodies, ACollidersPlaceFollowsEveryMoveOfItsOwnOrOfAParentWhetherInABodyFollowingOneOrOnItsOwn) {
  // Kinematic, so gravity does not move the soldier and every change of place comes from the table
  // below. The rows build on each other and must stay in this order: hips at x = 2, then the body
  // at 5 gives 7, then the box's own 1 gives 8, then the half turn of the hips makes that 1 a -1
  // and gives 6.
  Rigidbody* body = BodyBox("Soldier", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
  body->SetIsKinematic(true);
  Object* hips = Object::Create("Hips");
  hips->transform().SetParent(&body->transform(), false);
  Object* spine = Object::Create("Spine");
  spine->transform().SetParent(&body->transform(), false);
  // The spine waits 6 m away in z, so that handing the box to it is a move the rays can tell.
  spine->transform().SetLocalPosition({0, 0, 6});
  Object* box = StaticBox("HitBox", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  box->transform().SetParent(&hips->transform(), false);
  Object* trigger = StaticBox("Trigger", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
  trigger->transform().SetParent(&hips->transform(), false);
  trigger->transform().SetLocalPosition({0, 0, 3});
  Steps(1);
  // Looks straight down at one spot and gives the name of the collider's own object, or an empty
  // name on a miss. Triggers have to be hit by rays too for the trigger check below to work.
  auto hitAt = [](float x, float z) -> std::string {
    RaycastHit hit;
    return Physics::Raycast({x, 10, z}, Vector3::down, hit) ? hit.collider->gameObject().name : "";
  };
  const struct {
    const char* move;
    std::function<void()> apply;
    Vector3 box;  // where the hit box stands after it, x and z
    bool trigger;  // the trigger stands 3 m beyond it in z
  } moves[] = {
      {"the bone between them", [&] { hips->transform().SetLocalPosition({2, 0, 0}); }, {2, 0, 0}, true},
      {"the body", [&] { body->transform().SetPosition({5, 0, 0}); }, {7, 0, 0}, true},
      {"the box itself", [&] { box->transform().SetLocalPosition({1, 0, 0}); }, {8, 0, 0}, false},
      {"the bone again, turned", [&] { hips->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0)); },
       {6, 0, 0}, false},
      {"the box handed to another bone", [&] { box->transform().SetParent(&spine->transform(), false); },
       {6, 0, 6}, false},
      {"the box's bone once the body is gone",
       [&] {
         // Without an enabled body the box has nothing to be a part of, and it must still follow
         // its bone.
         body->SetEnabled(false);
         spine->transform().SetLocalPosition({0, 0, 8});
       },
       {6, 0, 8}, false},
      {"the box's bone with the body back", [&] {
         body->SetEnabled(true);
         // This step lets the box join the body again before the bone moves, so the row tests a
         // move inside the body and not the joining.
         Steps(1);
         spine->transform().SetLocalPosition({0, 0, 4});
       },
       {6, 0, 4}, false},
      {"the box's bone while the box is put away, on its own again",
       [&] {
         body->SetEnabled(false);
         // The bone moves while the box is inactive, so the box cannot follow along; it has to
         // take its place afresh when it comes back.
         box->SetActive(false);
         spine->transform().SetLocalPosition({0, 0, 10});
         Steps(1);
         box->SetActive(true);
       },
       {6, 0, 10}, false},
      {"the box's bone once the box is back", [&] { spine->transform().SetLocalPosition({0, 0, 12}); }, {6, 0, 12},
       false},
  };
  Vector3 before;
  for (const auto& m : moves) {
    SCOPED_TRACE(m.move);
    m.apply();
    Steps(1);
    EXPECT_EQ(hitAt(m.box.x, m.box.z), "HitBox");
    // Each row moves the box at least 1 m and the box is 0.5 m wide, so a ray at the old place
    // cannot touch it at the new one.
    EXPECT_NE(hitAt(before.x, before.z), "HitBox") << "it left its last place";
    if (m.trigger) {
      EXPECT_EQ(hitAt(m.box.x, m.box.z + 3), "Trigger");
    }
    before = m.box;
  }
}

TEST_F(Bodies, AnIgnoredLayerPairLetsABodyFallThroughAndCollidesAgainOnceRestored) {
  Floor(Physics::TerrainLayer);
  Rigidbody* item = BodyBox("Item", {0, 1, 0}, {0.5f, 0.5f, 0.5f}, 1.f, Physics::ItemLayer);
  Physics::IgnoreLayerCollision(Physics::ItemLayer, Physics::TerrainLayer);
  // Asked with the layers the other way round, since an ignored pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Physics::TerrainLayer, Physics::ItemLayer));
  EXPECT_EQ(Physics::GetLayerCollisionMask(Physics::ItemLayer) & (1u << Physics::TerrainLayer), 0u);
  Steps(50);
  // One second of falling takes it nearly 5 m down, well past the floor's underside at -1.
  EXPECT_LT(item->transform().position().y, -1.f);

  Physics::IgnoreLayerCollision(Physics::ItemLayer, Physics::TerrainLayer, false);
  item->transform().SetPosition({0, 1, 0});
  // Without this the item would keep the speed of almost 10 m/s from its fall.
  item->SetVelocity(Vector3::zero);
  Steps(60);
  EXPECT_NEAR(item->transform().position().y, 0.25f, 0.02f);
  // A layer changed while touching counts at the next step.
  item->gameObject().layer = Physics::BulletLayer;
  // Ignores a pair while the two are touching: the item lies on the floor and must drop through it
  // without being moved first.
  Physics::IgnoreLayerCollision(Physics::BulletLayer, Physics::TerrainLayer);
  Steps(30);
  EXPECT_LT(item->transform().position().y, 0.f);

  // So does a layer changed on one part of a falling body: it lands on its other part.
  Rigidbody* stool = BodyBox("Stool", {5, 3.5f, 0}, {1, 1, 1}, 1.f, Physics::ItemLayer);
  // The leg fills y from 2 to 3, right under the stool's bottom at 3. Were the leg still solid to
  // the floor at the end, the stool would stand on it with its centre at 1.5 and not 0.5.
  Object* leg = StaticBox("Leg", {5, 2.5f, 0}, {0.5f, 1, 0.5f}, Physics::ItemLayer);
  leg->transform().SetParent(&stool->transform());
  Steps(5);
  leg->layer = Physics::BulletLayer;
  Steps(60);
  EXPECT_NEAR(stool->transform().position().y, 0.5f, 0.02f);
}

TEST_F(Bodies, AnExplosionPushesBodiesAwayWithLessForceTowardTheEdgeOfItsRadius) {
  const Vector3 blast{0, 0.5f, 0};
  // The body is 1 m wide, so from 2.5 m its near side is 2 m from the blast. The far one is 8 m
  // away and the outside one 11.5 m, beyond the radius of 10.
  Rigidbody* near = BodyBox("Near", {2.5f, 0.5f, 0}, {1, 1, 1});
  Rigidbody* far = BodyBox("Far", {0, 0.5f, -8.5f}, {1, 1, 1});
  Rigidbody* outside = BodyBox("Outside", {-12, 0.5f, 0}, {1, 1, 1});
  for (Rigidbody* body : {near, far, outside}) {
    body->useGravity = false;
    // The velocities are read without a step in between, so the impulse must show at once. At mass
    // 1 its size is also the speed: 24 and 6 m/s.
    body->AddExplosionForce(30.f, blast, 10.f, 0.f, ForceMode::Impulse);
  }
  // Falloff by the distance to the nearest point of the body: 2 m and 8 m of 10.
  EXPECT_NEAR(near->velocity().magnitude(), 30.f * 0.8f, 0.05f);
  EXPECT_NEAR(far->velocity().magnitude(), 30.f * 0.2f, 0.05f);
  EXPECT_GT(near->velocity().x, 0.f);
  EXPECT_LT(far->velocity().z, 0.f);
  EXPECT_EQ(outside->velocity(), Vector3::zero);

  // The upward modifier lifts: the push seems to come from below the centre.
  Rigidbody* lifted = BodyBox("Lifted", {2.5f, 0.5f, 4}, {1, 1, 1});
  lifted->useGravity = false;
  lifted->AddExplosionForce(30.f, {0, 0.5f, 4}, 10.f, 2.f, ForceMode::Impulse);
  // Seen from 2 m lower the body lies in the direction (2.5, 2), so about 0.62 of the push points
  // up, some 15 m/s.
  EXPECT_GT(lifted->velocity().y, 10.f);
}

TEST_F(Bodies, ACapsuleOnASlopeStaysWithTheDefaultMaterialAndSlidesOnlyWhenFrictionless) {
  for (const bool frictionless : {false, true}) {
    Object* slope = StaticBox("Slope", {0, 0, 0}, {20, 1, 20});
    slope->transform().SetRotation(Quaternion::Euler(20, 0, 0));
    Object* soldier = Object::Create("Soldier");
    // The capsule's round end touches a 20 degree slope when its centre is 0.6 + 0.4 / cos 20°,
    // about 1.026 m, above the surface. At 1.02 it starts in contact rather than with a drop.
    soldier->transform().SetPosition(slope->transform().TransformPoint({0, 0.5f, 0}) + Vector3::up * 1.02f);
    CapsuleCollider* capsule = soldier->AddComponent<CapsuleCollider>();
    capsule->SetHeight(2.f);
    capsule->SetRadius(0.4f);
    if (frictionless) capsule->material = PhysicMaterial::Frictionless();
    Rigidbody* body = soldier->AddComponent<Rigidbody>();
    body->SetMass(80);
    body->constraints = RigidbodyConstraints::FreezeRotation;
    // The first 0.3 s let the capsule settle, so that only what it slides afterwards is measured.
    Steps(15);
    const Vector3 settled = soldier->transform().position();
    Steps(100);
    const float slid = (soldier->transform().position() - settled).magnitude();
    // Without friction gravity pulls along the slope at about 3.4 m/s², several metres in the 2 s
    // measured, while the default material may give way by 2 cm at most.
    if (frictionless)
      EXPECT_GT(slid, 1.f);
    else
      EXPECT_LT(slid, 0.02f);
    EXPECT_EQ(soldier->transform().rotation(), Quaternion::identity) << "frozen rotation";
    // Both rounds use the same spot, so the first slope and soldier have to be gone before the
    // second pair is built.
    Object::Destroy(slope);
    Object::Destroy(soldier);
    Steps(1);
  }
}
TEST_F(Bodies, AFastBodyWithContinuousCollisionStopsAtAThinWallThatADiscreteOnePassesThrough) {
  // The wall spans z from 9.9 to 10.1. Steps of 8 m put the bullet at 8 and then 16, so it is
  // never inside the wall at the end of a step.
  StaticBox("Wall", {0, 1, 10}, {4, 4, 0.2f});
  for (const CollisionDetectionMode mode :
       {CollisionDetectionMode::Discrete, CollisionDetectionMode::ContinuousDynamic}) {
    Object* shot = Object::Create("Bullet");
    shot->transform().SetPosition({0, 1, 0});
    shot->AddComponent<SphereCollider>()->SetRadius(0.05f);
    Rigidbody* body = shot->AddComponent<Rigidbody>();
    // The mass comes before the impulse: 0.05 * 400 divided by 0.05 kg gives the 400 m/s.
    body->SetMass(0.05f);
    body->useGravity = false;
    body->collisionDetectionMode = mode;
    body->AddForce({0, 0, 0.05f * 400.f}, ForceMode::Impulse);  // 400 m/s: 8 m a step
    HitCounter* hits = shot->AddComponent<HitCounter>();
    Steps(5);
    if (mode == CollisionDetectionMode::Discrete) {
      EXPECT_GT(shot->transform().position().z, 20.f) << "tunnels between two steps";
      EXPECT_EQ(hits->enters, 0);
    } else {
      EXPECT_LT(shot->transform().position().z, 10.f) << "stopped by the wall";
      EXPECT_EQ(hits->enters, 1) << "and the contact is reported";
    }
    Object::Destroy(shot);
    Steps(1);
  }
}

TEST_F(Bodies, AKinematicBodyMovedByMovePositionTakesTheVelocityOfTheMoveAndPushesOthers) {
  Floor();
  Rigidbody* pusher = BodyBox("Pusher", {0, 0.5f, 0}, {1, 1, 1});
  pusher->SetIsKinematic(true);
  Rigidbody* crate = BodyBox("Crate", {1.5f, 0.5f, 0}, {1, 1, 1}, 5.f);
  Steps(5);
  for (int step = 1; step <= 30; ++step) {
    // One target for each step, 0.05 m further. A target set once for the whole way would be a
    // single jump with a much higher speed.
    pusher->MovePosition({0.05f * step, 0.5f, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.5f, 1e-4f) << "the transform follows the move";
  EXPECT_NEAR(pusher->velocity().x, 0.05f / 0.02f, 0.01f);
  // The pusher's front ends at x = 2, so a crate that was really pushed has its centre at 2.5 or
  // beyond.
  EXPECT_GT(crate->transform().position().x, 2.f) << "pushed out of the way";

  // MoveRotation turns a dynamic body whose rotation is frozen, as a soldier turns.
  Rigidbody* soldier = BodyBox("Soldier", {-5, 0.5f, 0}, {0.5f, 1, 0.5f}, 80.f);
  soldier->constraints = RigidbodyConstraints::FreezeRotation;
  // The freeze holds against contacts and torque, not against a turn that is asked for directly.
  soldier->MoveRotation(Quaternion::Euler(0, 90, 0));
  Steps(1);
  EXPECT_EQ(soldier->transform().rotation(), Quaternion::Euler(0, 90, 0));
}
}  // namespace

namespace {
// A soldier-sized capsule standing on the ground at (x, 0, z).
Rigidbody* Soldier(const std::string& name, Vector3 feet) {
  Object* soldier = Object::Create(name);
  // The centre is half of the 1.8 m height above the feet. Tests take the same 0.9 off again to
  // get the feet, which holds because the frozen rotation keeps the capsule upright.
  soldier->transform().SetPosition(feet + Vector3::up * 0.9f);
  CapsuleCollider* capsule = soldier->AddComponent<CapsuleCollider>();
  capsule->SetHeight(1.8f);
  capsule->SetRadius(0.35f);
  Rigidbody* body = soldier->AddComponent<Rigidbody>();
  body->SetMass(80);
  body->constraints = RigidbodyConstraints::FreezeRotation;
  return body;
}
}  // namespace

TEST_F(Bodies, ABodyForcedUnderASolidBelowGroundGoesBackOnTopWhereAPlainMeshLetsItFall) {
  for (const bool solid : {false, true}) {
    Object* ground = Object::Create("Ground");
    MeshCollider* mesh = ground->AddComponent<MeshCollider>();
    // Column c lies at x = 10 - c, so the height c * 0.1 is 1 - x * 0.1: 0.8 at x = 2, 1.5 at x =
    // -5 and 0.5 at x = 5. The three soldiers are placed by these figures.
    mesh->SetMesh(Grid(20, [](int column, int) { return column * 0.1f; }));
    mesh->solidBelow = solid;
    // A tank dropped from 5 m onto a standing soldier, a soldier found with its middle just
    // under the surface, and one flung down at it faster than its contacts can stop it.
    Rigidbody* crushed = Soldier("Crushed", {2, 0.8f, 0});
    BodyBox("Tank", crushed->position() + Vector3::up * 5.f, {3, 2, 6}, 30000);
    // The feet are 1.2 m below the surface, which puts the centre 0.3 m under it.
    Rigidbody* sunk = Soldier("Sunk", {-5, 1.5f - 1.2f, 0});
    Rigidbody* flung = Soldier("Flung", {5, 0.5f + 0.3f, 5});
    // 150 m/s is 3 m a step, more than the soldier's height, from only 0.3 m above the ground.
    flung->SetVelocity({0, -150, 0});
    Steps(150);
    // The ground rises 0.1 m a metre toward -x, 1 m high at x = 0.
    const auto feetAboveGround = [](const Rigidbody& body) {
      return body.position().y - 0.9f - (1.f - body.position().x * 0.1f);
    };
    if (solid) {
      EXPECT_GT(feetAboveGround(*crushed), -0.1f) << "the crushed soldier";
      EXPECT_GT(feetAboveGround(*sunk), -0.1f) << "the sunk soldier";
      EXPECT_GT(feetAboveGround(*flung), -0.1f) << "the flung soldier";
    } else {
      // Three seconds of free fall are over 40 m, so -5 is passed with ease. The crushed soldier
      // is left out here, as his path depends on the tank.
      EXPECT_LT(sunk->position().y, -5.f) << "falls through a plain mesh";
      EXPECT_LT(flung->position().y, -5.f) << "falls through a plain mesh";
    }
    // The names are used again in the second round, so each must be gone by then or Find could
    // return an old object.
    for (const char* name : {"Ground", "Crushed", "Tank", "Sunk", "Flung"}) Object::Destroy(Object::Find(name));
    Steps(1);
  }
}

// A 30 t box set down on a standing soldier: while it rests on him he stays on top of the
// solid ground, within the depth a body at rest sinks to, and it rests on him rather than
// settling through him.
TEST_F(Bodies, AHeavyBodyRestingOnASoldierKeepsHimOnASolidGroundAndRestsOnHim) {
  Object* ground = Object::Create("Ground");
  MeshCollider* mesh = ground->AddComponent<MeshCollider>();
  mesh->SetMesh(Grid(20, [](int, int) { return 0.f; }));
  mesh->solidBelow = true;
  Rigidbody* soldier = Soldier("Pressed", {2, 0, 0});
  // The soldier's height, half the box's height and a gap of 1 cm: the box is set down rather than
  // dropped.
  Rigidbody* tank = BodyBox("Tank", {2, 1.8f + 1.f + 0.01f, 0}, {3, 2, 6}, 30000);
  for (int step = 1; step <= 50; ++step) {
    Steps(1);
    // Checked after every step, since a soldier pushed in and lifted out again would pass a check
    // at the end. ASSERT stops at the first bad step and names it.
    ASSERT_GT(soldier->position().y - 0.9f, -0.11f) << "in the ground at step " << step;
    // The box's underside must stay above 1 m, more than half of the soldier's 1.8 m.
    ASSERT_GT(tank->position().y - 1.f, 1.f) << "through him at step " << step;
  }
}
