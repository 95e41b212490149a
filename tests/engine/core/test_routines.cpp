/*
 * Checks how the engine's frames resume and stop routines that a component owns. Routines append
 * to the fixture's step list, and each test moves the engine on and compares the list, so both the
 * order and the absence of a step count. Waits, nested routines, delayed calls and four ways of
 * stopping are covered: by handle, from inside, by destroying the owner and by deactivating it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace {
class Host : public Component {};

struct RoutinesTest : ::testing::Test {
  // Must stay the first member: the host below is created against it, and members are destroyed in
  // reverse order, so the engine goes last.
  Engine engine;
  Host* host = Object::Create("host")->AddComponent<Host>();
  std::vector<std::string> steps;
};

TEST_F(RoutinesTest, GameTimeWaitsStandStillAtTimeScaleZeroButRealTimeWaitsDoNot) {
  // The lambda has a name because a coroutine reads its captures through the closure object;
  // calling a temporary one would leave them dangling at the next resume.
  auto game = [&]() -> Routine {
    co_await Wait(1.f);
    steps.push_back("game");
  };
  auto real = [&]() -> Routine {
    co_await WaitRealtime(1.f);
    steps.push_back("real");
  };
  host->StartRoutine(game());
  host->StartRoutine(real());
  Time::timeScale = 0.f;
  engine.Advance(2.f, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"real"}));
  Time::timeScale = 1.f;
  // Frozen time counted for nothing, so 0.9 s is still short of the 1 s wait and the next 0.1 s
  // completes it.
  engine.Advance(0.9f, 0.1f);
  EXPECT_EQ(steps.size(), 1u);
  engine.Advance(0.1f, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(RoutinesTest, ARoutineRunsAtOnceToItsFirstWaitAndAwaitsNestedRoutines) {
  auto inner = [&]() -> Routine {
    steps.push_back("inner start");
    co_await NextFrame();
    steps.push_back("inner end");
  };
  auto outer = [&]() -> Routine {
    steps.push_back("outer start");
    co_await inner();
    steps.push_back("outer end");
    // Only four steps are ever recorded, so this condition stays false and the routine is still
    // waiting when it is stopped.
    co_await WaitUntil([&] { return steps.size() > 10; });
    steps.push_back("never");
  };
  RoutineHandle handle = host->StartRoutine(outer());
  EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start"}));
  engine.Frame(0.02f);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
  EXPECT_TRUE(handle.running());
  host->StopRoutine(handle);
  EXPECT_FALSE(handle.running());
  engine.Advance(1.f);
  EXPECT_EQ(steps.size(), 4u);
}

TEST_F(RoutinesTest, DestroyingOrDeactivatingTheOwnerStopsItsRoutines) {
  auto ticker = [&](std::string name) -> Routine {
    for (;;) {
      steps.push_back(name);
      co_await Wait(0.1f);
    }
  };
  Host* other = Object::Create("other")->AddComponent<Host>();
  RoutineHandle a = host->StartRoutine(ticker("a"));
  RoutineHandle b = other->StartRoutine(ticker("b"));
  // Each ticker has already recorded once, on starting. Both owners go before the first 0.1 s wait
  // is over, so half a second of frames adds nothing.
  Object::Destroy(&host->gameObject());
  other->gameObject().SetActive(false);
  engine.Frame(0.01f);
  engine.Advance(0.5f, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(a.running());
  EXPECT_FALSE(b.running());
}

struct LateRecorder : Component {
  // Must be set before the first frame, since LateUpdate follows it without a check.
  std::vector<std::string>* steps = nullptr;
  void LateUpdate() override { steps->push_back("late update"); }
};

TEST_F(RoutinesTest, EndOfFrameResumesAfterLateUpdate) {
  Object::Create("late")->AddComponent<LateRecorder>()->steps = &steps;
  auto routine = [&]() -> Routine {
    co_await EndOfFrame();
    steps.push_back("end of frame");
  };
  host->StartRoutine(routine());
  engine.Frame(0.02f);
  EXPECT_EQ(steps, (std::vector<std::string>{"late update", "end of frame"}));
}

TEST_F(RoutinesTest, InvokeCallsLaterAndCanBeCancelledByName) {
  host->Invoke("KickMePlz", [&] { steps.push_back("kick"); }, 2.f);
  host->Invoke("Other", [&] { steps.push_back("other"); }, 1.f);
  EXPECT_TRUE(host->IsInvoking("KickMePlz"));
  host->CancelInvoke("Other");
  engine.Advance(2.f, 0.1f);
  EXPECT_EQ(steps, (std::vector<std::string>{"kick"}));
  EXPECT_FALSE(host->IsInvoking("KickMePlz"));
}

TEST_F(RoutinesTest, AStopFromInsideTheRoutineEndsItAfterThatStep) {
  RoutineHandle self;
  auto routine = [&]() -> Routine {
    // StartRoutine runs the body up to here before it returns, so this wait lets self be assigned
    // before StopRoutine reads it.
    co_await NextFrame();
    host->StopRoutine(self);
    steps.push_back("stopped itself");
    co_await NextFrame();
    steps.push_back("never");
  };
  self = host->StartRoutine(routine());
  engine.Advance(0.2f, 0.02f);
  EXPECT_EQ(steps, (std::vector<std::string>{"stopped itself"}));
}
}  // namespace
