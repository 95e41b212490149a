/*
 * Pins down the order in which the engine calls components, and when objects and components come
 * into and go out of existence. A recording component appends a line per callback to one shared
 * list, which the fixture empties before each test. Tests create objects, step frames and compare
 * the list, often clearing it first so that only the calls of interest remain. Weak references and
 * lookups by name show whether an object still exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"

namespace {
// Shared by all recorders, so the order across different components shows, not just the order
// within one.
std::vector<std::string> calls;

class Recorder : public Component {
 public:
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override {
    // The child count tells whether the tree was still intact when the parent was destroyed.
    calls.push_back(label + ".OnDestroy children=" + std::to_string(transform().childCount()));
  }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
  // Built in the member initialiser so that the options are in place before the engine starts; the
  // seed does not come from the clock.
  Engine engine{[] {
    EngineOptions o;
    o.randomSeedFromClock = false;
    return o;
  }()};
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdateAndTheFrameKeepsItsOrder) {
  auto* r = Object::Create("a")->AddComponent<Recorder>();
  // Awake and OnEnable run inside AddComponent on an active object; Start waits for the next
  // frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
  calls.clear();
  engine.Frame(0.01f);  // shorter than a fixed step: no FixedUpdate this frame
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
  calls.clear();
  // The earlier 0.01 s is carried over: 0.01 + 0.05 = 0.06, three steps of 0.02, with nothing left
  // over.
  engine.Frame(0.05f);  // 0.06 accumulated: three fixed steps
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 3);
  engine.Frame(0.01f);
  // The list was not cleared, so a count still at three means the 0.01 s frame added no step.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.FixedUpdate"), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "r.Start"), 0);
  (void)r;
}

// Only a component that updates is visited each frame, and the lists of those keep their
// order while many others come and go around them.
TEST_F(LifecycleTest, UpdatesReachTheComponentsLeftInOrderWhileManyComeAndGo) {
  class Still : public Component {};
  std::vector<Object*> crowd;
  std::vector<Recorder*> kept;
  for (int i = 0; i < 300; ++i) {
    Object* object = Object::Create("crowd");
    object->AddComponent<Still>();
    // Keeps objects 0, 100 and 200, labelled 0, 1 and 2, and marks the other 297 for removal, so
    // the survivors lie far apart in the lists.
    if (i % 100 == 0) {
      kept.push_back(object->AddComponent<Recorder>());
      kept.back()->label = std::to_string(i / 100);
    } else {
      object->AddComponent<Recorder>()->label = "gone";
      crowd.push_back(object);
    }
  }
  engine.Frame(0.02f);
  // Destroy only marks them; they leave at the end of the next frame, which is why the list is
  // cleared after that frame.
  for (Object* object : crowd) Object::Destroy(object);
  engine.Frame(0.02f);
  calls.clear();
  engine.Frame(0.01f);
  EXPECT_EQ(calls, (std::vector<std::string>{"0.Update", "1.Update", "2.Update", "0.LateUpdate", "1.LateUpdate",
                                             "2.LateUpdate"}));
  Object::Destroy(&kept[1]->gameObject());
  // The destroyed recorder still takes part in this frame, which also completes the pending 0.02 s
  // fixed step, so checking starts with the following one.
  engine.Frame(0.01f);
  calls.clear();
  engine.Frame(0.02f);
  // Each phase runs over all components before the next phase begins, and the gap left by 1 does
  // not reorder 0 and 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"0.FixedUpdate", "2.FixedUpdate", "0.Update", "2.Update",
                                             "0.LateUpdate", "2.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndOnDestroyStillSeesChildren) {
  Object* parent = Object::Create("parent");
  auto* pr = parent->AddComponent<Recorder>();
  pr->label = "p";
  Object* child = Object::Create("child");
  child->transform().SetParent(&parent->transform());
  child->AddComponent<Recorder>()->label = "c";
  // These references turn false once their target is gone, whereas a raw pointer would give no
  // sign of it.
  Ref<Object> parentRef = parent;
  Ref<Object> childRef = child;
  Ref<Recorder> recorderRef = pr;
  engine.Frame(0.02f);
  calls.clear();

  Object::Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  // Lookups also find the object until then.
  EXPECT_EQ(Object::Find("parent"), parent);
  engine.Frame(0.02f);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(Object::Find("parent"), nullptr);
  // Every OnDisable first, then every OnDestroy while the tree stands.
  const std::vector<std::string> tail(calls.end() - 4, calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "p.OnDestroy children=1",
                                            "c.OnDestroy children=0"}));
}

// Sets its first child down when it is disabled, as a vehicle ejects its crew.
class Ejector : public Component {
 public:
  // Runs in the disabling pass, before anything is destroyed, so a child detached here is no
  // longer in the tree when the destroying pass comes.
  void OnDisable() override {
    if (transform().childCount() > 0) transform().GetChild(0)->SetParent(nullptr);
  }
};

TEST_F(LifecycleTest, AChildThatItsParentsOnDisableSetsDownOutlivesTheParent) {
  Object* parent = Object::Create("parent");
  parent->AddComponent<Ejector>();
  Object* child = Object::Create("child");
  child->transform().SetParent(&parent->transform());
  auto* recorder = child->AddComponent<Recorder>();
  recorder->label = "c";
  Ref<Object> parentRef = parent;
  Ref<Recorder> childRecorder = recorder;
  engine.Frame(0.02f);
  calls.clear();

  Object::Destroy(parent);
  engine.Frame(0.02f);
  EXPECT_FALSE(parentRef);
  // An ASSERT, because the lines below use the child and must not run if it was destroyed with its
  // parent.
  ASSERT_TRUE(childRecorder);
  EXPECT_EQ(Object::Find("child"), child);
  EXPECT_EQ(child->transform().parent(), nullptr);
  EXPECT_TRUE(childRecorder->isActiveAndEnabled());
  engine.Frame(0.02f);
  // Had the child been disabled or destroyed, the last call would be OnDisable or OnDestroy.
  EXPECT_EQ(calls.back(), "c.LateUpdate") << "it goes on living: " << calls.back();
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  Ref<Object> o = Object::Create("o");
  Object::Destroy(o.get(), 1.f);
  // Nine frames leave the object just short of its 1 s; the tenth carries it there and removes it.
  engine.Advance(0.9f, 0.1f);
  EXPECT_TRUE(o);
  engine.Advance(0.1f, 0.1f);
  EXPECT_FALSE(o);
}

TEST_F(LifecycleTest, InactiveParentsHideChildrenAndWakeThemLater) {
  Object* parent = Object::Create("parent");
  parent->SetActive(false);
  Object* child = Object::Create("child");
  child->transform().SetParent(&parent->transform());
  auto* r = child->AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty()) << "no Awake while the hierarchy is inactive";
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays true: only the parent's state hides it, and Find skips it while
  // hidden.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(Object::Find("child"), nullptr);

  parent->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  calls.clear();
  parent->SetActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable"}));
  calls.clear();
  // Disabling while the hierarchy is inactive records nothing, as the component was already off;
  // the empty list below covers this call too.
  r->SetEnabled(false);
  parent->SetActive(true);
  EXPECT_TRUE(calls.empty()) << "a disabled component gets no OnEnable";
  r->SetEnabled(true);
  // Awake is not repeated: it ran once, on the first activation.
  EXPECT_EQ(calls, (std::vector<std::string>{"r.OnEnable"}));
}

TEST_F(LifecycleTest, TemplatesWakeOnlyAfterTheirValuesAreSet) {
  Templates::Register("Test_Recorder", [] {
    Object* o = Object::Create("Test_Recorder");
    // AddComponent on an active object would normally wake it at once, with the default label.
    // Instantiate holds the waking back until the builder returns, hence the label in the expected
    // calls.
    o->AddComponent<Recorder>()->label = "templated";
    o->tag = "Weapon";
    return o;
  });
  Object* o = Object::Instantiate("Test_Recorder", Vector3(1, 2, 3), Quaternion::identity);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(calls, (std::vector<std::string>{"templated.Awake", "templated.OnEnable"}));
  EXPECT_EQ(o->transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(Object::FindWithTag("Weapon"), o);
  // An unregistered name gives null.
  EXPECT_EQ(Object::Instantiate("No_Such_Template", Vector3::zero, Quaternion::identity), nullptr);
}

TEST_F(LifecycleTest, FindsByNameTagAndType) {
  Object* a = Object::Create("a");
  a->tag = "Player";
  Object* b = Object::Create("b");
  b->tag = "Player";
  b->AddComponent<Recorder>();
  EXPECT_EQ(Object::Find("b"), b);
  EXPECT_EQ(Object::FindGameObjectsWithTag("Player"), (std::vector<Object*>{a, b}));
  EXPECT_EQ(Object::FindObjectOfType<Recorder>()->gameObject().name, "b");
  b->SetActive(false);
  // Searches by type skip inactive objects unless the argument asks for them.
  EXPECT_EQ(Object::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(Object::FindObjectsOfType<Recorder>(true).size(), 1u);
}
}  // namespace
