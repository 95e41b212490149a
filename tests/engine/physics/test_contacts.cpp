/*
 * Checks which touch callbacks components hear, how often and in what order. A listener component
 * turns each callback into a line of text in a log owned by the test, and the tests count lines
 * after running steps. Solid contacts come first, then touches ended by disabling or destroying a
 * collider, then triggers. The last test covers a resting world, where the step counter must stand
 * still while the touches are still reported.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"

namespace {
// What a component heard, as "Enter Floor Concrete" lines: the phase, the other object's
// name and tag.
class Listener : public Component {
 public:
  std::vector<std::string>* heard = nullptr;
  Vector3 lastNormal;
  Vector3 lastRelativeVelocity;
  void OnCollisionEnter(const Collision& c) override {
    Note("Enter", c);
    // A collision may come without contact points; the last known normal is then kept.
    if (c.contactCount() > 0) lastNormal = c.GetContact(0).normal;
    lastRelativeVelocity = c.relativeVelocity;
  }
  void OnCollisionStay(const Collision& c) override { Note("Stay", c); }
  void OnCollisionExit(const Collision& c) override { Note("Exit", c); }
  void OnTriggerEnter(Collider& other) override { Write("TriggerEnter " + other.name()); }
  void OnTriggerStay(Collider& other) override { Write("TriggerStay " + other.name()); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit " + other.name()); }
  void OnDestroy() override { Write("Destroyed"); }

 private:
  void Note(const char* phase, const Collision& c) {
    Write(std::string(phase) + " " + c.gameObject->name + " " + c.collider->tag());
  }
  void Write(const std::string& line) {
    // A listener without a log stays silent, which is what TearDown uses to cut it off.
    if (heard) heard->push_back(line);
  }
};

// Compares whole lines, so a wrong name or tag counts as a missing callback.
int Count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

class Contacts : public PhysicsFixture {
 protected:
  Listener* Listen(Object* o, std::vector<std::string>& log) {
    Listener* l = o->AddComponent<Listener>();
    l->heard = &log;
    return l;
  }
  // The logs go before the engine that outlives them.
  void TearDown() override {
    // The logs are members of this class and die before the base's engine, whose objects may still
    // write "Destroyed" as they go. The true also finds listeners on inactive objects.
    for (Listener* l : Object::FindObjectsOfType<Listener>(true)) l->heard = nullptr;
  }
  std::vector<std::string> boxHeard, floorHeard;
};

TEST_F(Contacts, AContactCallbackFiresOnceOnEnterWithTheOtherCollidersTagStaysAndExitsOnce) {
  Object* floor = Floor();
  floor->tag = "Concrete";
  Listen(floor, floorHeard);
  Rigidbody* box = BodyBox("Box", {0, 2, 0}, {1, 1, 1});
  box->gameObject().tag = "Metal";
  Listener* boxListener = Listen(&box->gameObject(), boxHeard);
  // The 1.5 m fall takes about 28 of the 60 steps, which leaves some 30 for the stays, and ends at
  // about 5.4 m/s.
  Steps(60);
  EXPECT_EQ(Count(boxHeard, "Enter Floor Concrete"), 1);
  EXPECT_EQ(Count(floorHeard, "Enter Box Metal"), 1);
  EXPECT_GT(Count(boxHeard, "Stay Floor Concrete"), 20);
  EXPECT_NEAR(boxListener->lastNormal.y, 1.f, 1e-3f) << "from the floor toward the box";
  EXPECT_GT(boxListener->lastRelativeVelocity.y, 3.f) << "the floor rushes up at a falling box";
  EXPECT_EQ(Count(boxHeard, "Exit Floor Concrete"), 0);

  // Lifted out of touch without a push; the three steps are too short for it to fall back, so a
  // second Enter would be a false one.
  box->transform().SetPosition({0, 5, 0});
  box->SetVelocity(Vector3::zero);
  Steps(3);
  EXPECT_EQ(Count(boxHeard, "Exit Floor Concrete"), 1);
  EXPECT_EQ(Count(floorHeard, "Exit Box Metal"), 1);
  EXPECT_EQ(Count(boxHeard, "Enter Floor Concrete"), 1);
  EXPECT_EQ(boxHeard.back(), "Exit Floor Concrete") << "no stay after the exit";
}

TEST_F(Contacts, DisablingOrDestroyingATouchingColliderEndsTheTouchOnceAndSparesTheDeadComponent) {
  Object* floor = Floor();
  Listen(floor, floorHeard);
  Rigidbody* box = BodyBox("Box", {0, 0.5f, 0}, {1, 1, 1});
  Listen(&box->gameObject(), boxHeard);
  Steps(5);
  ASSERT_EQ(Count(floorHeard, "Enter Box Untagged"), 1);

  box->GetComponent<BoxCollider>()->SetEnabled(false);
  // Read before another step runs, so the exit has to come from SetEnabled itself.
  EXPECT_EQ(Count(floorHeard, "Exit Box Untagged"), 1) << "at once, not at the next step";
  EXPECT_EQ(Count(boxHeard, "Exit Floor Untagged"), 1) << "the box itself still lives";
  box->transform().SetPosition({0, 0.5f, 0});
  box->GetComponent<BoxCollider>()->SetEnabled(true);
  Steps(5);
  ASSERT_EQ(Count(floorHeard, "Enter Box Untagged"), 2);

  Object::Destroy(&box->gameObject());
  Steps(1);
  EXPECT_EQ(Count(floorHeard, "Exit Box Untagged"), 2);
  // Still the one exit from the disabling above; the destruction adds none on this side.
  EXPECT_EQ(Count(boxHeard, "Exit Floor Untagged"), 1) << "nothing reaches the dying box";
  EXPECT_EQ(boxHeard.back(), "Destroyed");
  // Sizes rather than single lines are compared, so that a late Stay on the floor would be noticed
  // as well.
  const size_t floorLines = floorHeard.size(), boxLines = boxHeard.size();
  Steps(5);
  EXPECT_EQ(floorHeard.size(), floorLines);
  EXPECT_EQ(boxHeard.size(), boxLines);
}

TEST_F(Contacts, ABodyFallingThroughATriggerEntersAndExitsItOnceAndIsNotStopped) {
  Object* zone = StaticBox("Zone", {0, 0, 0}, {4, 1, 4});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  std::vector<std::string> zoneHeard;
  Listen(zone, zoneHeard);
  Object* ball = Object::Create("Ball");
  // With a radius of 0.25 the ball touches the zone from y = 0.75 down to -0.75, about 12 steps of
  // falling, so there is time for stays.
  ball->transform().SetPosition({0, 2, 0});
  ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
  ball->AddComponent<Rigidbody>();
  Listen(ball, boxHeard);
  Steps(60);
  EXPECT_LT(ball->transform().position().y, -2.f);
  EXPECT_EQ(Count(zoneHeard, "TriggerEnter Ball"), 1);
  EXPECT_EQ(Count(zoneHeard, "TriggerExit Ball"), 1);
  EXPECT_GT(Count(zoneHeard, "TriggerStay Ball"), 0);
  EXPECT_EQ(Count(boxHeard, "TriggerEnter Zone"), 1);
  EXPECT_EQ(Count(boxHeard, "TriggerExit Zone"), 1);
  // Enter and Exit lines begin with E, while trigger lines begin with T.
  EXPECT_EQ(std::count_if(boxHeard.begin(), boxHeard.end(), [](const std::string& s) { return s[0] == 'E'; }), 0)
      << "no collision callbacks with a trigger";
}
}  // namespace

namespace {
// The number of steps that were really simulated, which stands still when a step is skipped.
int64_t Simulated() { return PhysicsWorld::Current().simulatedSteps(); }

// A server's idle map: walls, a kinematic soldier parked in a capture zone and a crate
// asleep on the floor. Nothing can move, so no step simulates, yet the zone hears its
// soldier every step, a layer change counts at once, and anything that changes wakes the
// simulation again.
TEST_F(Contacts, AWorldWhereNothingCanMoveSkipsTheSimulationButNotItsTouches) {
  Floor();
  for (int i = 0; i < 20; ++i) StaticBox("Wall", {-10.f + i, 1, 10}, {1, 2, 0.2f});
  Object* zone = StaticBox("Zone", {5, 1, 0}, {4, 2, 4});
  zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
  std::vector<std::string> zoneHeard;
  Listen(zone, zoneHeard);
  // Layer 9 is the soldier's alone here, so ignoring 9 against 0 ends his touch with the zone and
  // leaves the crate on its floor.
  Rigidbody* soldier = BodyBox("Soldier", {5, 1, 0}, {0.5f, 1.8f, 0.5f}, 1.f, 9);
  soldier->SetIsKinematic(true);
  Rigidbody* crate = BodyBox("Crate", {-5, 0.5f, 0}, {1, 1, 1});
  // Waits up to 6 s for the crate to fall asleep and stops as soon as it does; an awake body would
  // keep the simulation running.
  for (int i = 0; i < 300 && !crate->IsSleeping(); ++i) Steps(1);
  ASSERT_TRUE(crate->IsSleeping());
  Steps(2);

  const int64_t simulated = Simulated();
  const int stays = Count(zoneHeard, "TriggerStay Soldier");
  for (int i = 0; i < 10; ++i) {
    // Setting the same position must not count as a move, or a parked soldier would keep the whole
    // map awake.
    soldier->SetPosition({5, 1, 0});  // put again where it stands, as a parked soldier is
    Steps(1);
  }
  EXPECT_EQ(Simulated(), simulated) << "nothing to simulate";
  EXPECT_EQ(Count(zoneHeard, "TriggerStay Soldier"), stays + 10) << "the zone hears its soldier every step";

  PhysicsWorld::Current().IgnoreLayerCollision(9, 0, true);
  Steps(1);
  EXPECT_EQ(Count(zoneHeard, "TriggerExit Soldier"), 1) << "a layer change counts at once";
  PhysicsWorld::Current().IgnoreLayerCollision(9, 0, false);
  Steps(1);
  // The first Enter came while the scene settled, the second from restoring the pair. Both changes
  // are heard without a simulated step.
  EXPECT_EQ(Count(zoneHeard, "TriggerEnter Soldier"), 2);
  EXPECT_EQ(Simulated(), simulated);

  // 300 N for one 0.02 s step give the 1 kg crate 6 m/s upward, which takes it past 1 m within the
  // ten steps.
  crate->AddForce({0, 300, 0});
  Steps(10);
  EXPECT_GT(crate->position().y, 1.f) << "a push wakes the simulation";
  EXPECT_GT(Simulated(), simulated);
  // The zone spans x from 3 to 7, so 12 is well outside it. The first of the two exits counted
  // below was the ignored layer's.
  soldier->MovePosition({12, 1, 0});
  Steps(2);
  EXPECT_EQ(Count(zoneHeard, "TriggerExit Soldier"), 2) << "so does a kinematic move";
}
}  // namespace
