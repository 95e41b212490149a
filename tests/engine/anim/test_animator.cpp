/*
 * Drives the animator by the engine's manual clock and checks its state machine: cross fades,
 * start times, parameters, layer weights, and transitions that start by themselves. Most tests
 * share a three-layer soldier controller and read the result back through state infos. Normalised
 * time is the common measure, seconds played divided by the clip length, so the expected values
 * follow from the frame times and the lengths given to the builder.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace {
// Each state belongs to the layer named before it, and the first state of a layer is the one it
// starts in. The last two layers give no weight and so start at 0.
std::shared_ptr<const AnimatorController> Soldier() {
  return AnimatorControllerBuilder("Soldier")
      .Layer("Body", 1.f)
      .State("Movement_Diagonal", 1.f, true)
      .State("Falling", 0.8f, true)
      .State("Death_Back", 2.5f)
      .Layer("UpperBody")
      .State("Idle", 1.f, true)
      .State("Reloading_Rifle", 2.f)
      .Layer("Hit")
      .State("Empty", 1.f)
      .State("Reaction", 0.5f)
      .Float("Speed", 0.5f)
      .Bool("Running")
      .Trigger("Jump")
      .Build();
}

// The engine member is built before the constructor body runs, so it already exists when the
// soldier is created.
struct AnimatorTest : ::testing::Test {
  AnimatorTest() {
    animator = Object::Create("Soldier")->AddComponent<Animator>();
    animator->SetController(Soldier());
  }
  Engine engine;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ACrossFadeReportsInTransitionUntilItCompletesUnderTheManualClock) {
  // Half of the current state's 1 s clip: five frames of 0.1 s.
  animator->CrossFade("Falling", 0.5f, 0);
  for (int frame = 1; frame <= 4; ++frame) {
    engine.Frame(0.1f);
    EXPECT_TRUE(animator->IsInTransition(0)) << "frame " << frame;
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Movement_Diagonal"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Falling"));
  }
  // Four of the five frames are done: 0.4 s of 0.5 s.
  EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).normalizedTime, 0.8f, 1e-4f);
  engine.Frame(0.1f);
  EXPECT_FALSE(animator->IsInTransition(0));
  const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Falling"));
  EXPECT_TRUE(info.IsName("Body.Falling"));
  // The target state plays from the start of the fade, so after 0.5 s its 0.8 s clip stands at
  // 0.625 and does not begin again when the fade completes.
  EXPECT_NEAR(info.normalizedTime, 0.5f / 0.8f, 1e-4f);
  EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0).IsName("Falling"));

  // In fixed time: 0.1 s whatever the clip, into the state 2.2 s in.
  animator->CrossFadeInFixedTime("Death_Back", 0.1f, -1, 2.2f);
  // Layer -1 stands for the layer that has the state, here layer 0.
  EXPECT_TRUE(animator->IsInTransition(0));
  engine.Frame(0.1f);
  EXPECT_FALSE(animator->IsInTransition(0));
  // The start offset of 2.2 s plus the 0.1 s of the fade gives 2.3 s of a 2.5 s clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.3f / 2.5f, 1e-4f);
}

TEST_F(AnimatorTest, PlayStartsAStateAtANormalisedTimeThatGrowsByClipLength) {
  animator->Play("Reloading_Rifle", 1, 0.25f);
  engine.Frame(0.1f);
  engine.Advance(0.9f, 0.1f);
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(1);
  EXPECT_TRUE(info.IsName("Reloading_Rifle"));
  // The two calls above add up to 1 s, half of the 2 s clip, on top of the starting 0.25.
  EXPECT_NEAR(info.normalizedTime, 0.25f + 1.f / 2.f, 1e-4f);
  EXPECT_FLOAT_EQ(info.length, 2.f);

  // Past the end of a clip the time keeps growing; speed scales the clock.
  animator->speed = 2.f;
  engine.Advance(1.f, 0.1f);
  // One second at double speed plays 2 s, a full clip length, so 0.75 grows to 1.75. It is neither
  // stopped nor wrapped at 1.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 1.75f, 1e-3f);

  animator->PlayInFixedTime("Death_Back", 0, 2.2f);
  // The offset in seconds is divided by the clip length, 2.2 / 2.5, and can be read before any
  // frame has run.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.88f, 1e-5f);
}

TEST_F(AnimatorTest, ClipLengthsAreReadByStateName) {
  EXPECT_FLOAT_EQ(animator->GetClipLength("Reloading_Rifle"), 2.f);
  EXPECT_FLOAT_EQ(animator->GetClipLength("Reaction"), 0.5f);
  // An unknown state gives 0 and not an error, so a caller that waits for a clip's length would
  // not wait at all.
  EXPECT_FLOAT_EQ(animator->GetClipLength("NoSuchState"), 0.f);
  float reload = 0.f;
  for (const AnimationClip& clip : animator->runtimeAnimatorController()->animationClips())
    if (clip.name.find("Reload") != std::string::npos) reload = clip.length;
  EXPECT_FLOAT_EQ(reload, 2.f);
}

TEST_F(AnimatorTest, ParametersAndLayerWeightsKeepWhatIsSet) {
  EXPECT_TRUE(animator->isInitialized());
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.5f);
  // The controller declares neither InputX nor Stance; a parameter that is set without being
  // declared keeps its value all the same.
  animator->SetFloat("InputX", -0.75f);
  animator->SetBool("Running", true);
  animator->SetInteger("Stance", 2);
  animator->SetTrigger("Jump");
  EXPECT_FLOAT_EQ(animator->GetFloat("InputX"), -0.75f);
  EXPECT_TRUE(animator->GetBool("Running"));
  EXPECT_EQ(animator->GetInteger("Stance"), 2);
  EXPECT_TRUE(animator->GetBool("Jump"));
  engine.Frame(0.1f);
  // No transition in this controller uses the trigger, so it stays set over the frame until it is
  // reset by hand.
  EXPECT_TRUE(animator->GetBool("Jump"));
  animator->ResetTrigger("Jump");
  EXPECT_FALSE(animator->GetBool("Jump"));

  EXPECT_EQ(animator->layerCount(), 3);
  EXPECT_EQ(animator->GetLayerIndex("Hit"), 2);
  EXPECT_EQ(animator->GetLayerIndex("Legs"), -1);
  animator->SetLayerWeight(2, 0.5f);
  animator->SetLayerWeight(0, 0.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(2), 0.5f);
  // The base layer ignores the new weight and stays at 1.
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
}

TEST_F(AnimatorTest, AnUnknownStateIsLoggedAndDisablingLosesTheState) {
  int warnings = 0;
  const int listener =
      Log::AddListener([&](LogLevel level, const std::string&) { warnings += level == LogLevel::Warning; });
  // No layer is given, so the state is found on the Hit layer, index 2.
  animator->CrossFade("Reaction", 0.1f);
  EXPECT_TRUE(animator->IsInTransition(2));
  animator->Play("Swim");
  EXPECT_EQ(warnings, 1);
  // The failed Play logs one warning and leaves the running fade as it was.
  EXPECT_TRUE(animator->IsInTransition(2));
  // The listener refers to a local counter, so it has to be removed before the test ends.
  Log::RemoveListener(listener);

  animator->gameObject().SetActive(false);
  EXPECT_FALSE(animator->isInitialized());
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsName("Movement_Diagonal"));
  // Enabling starts each layer afresh in its first state, and the fade that was running is gone.
  animator->gameObject().SetActive(true);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Movement_Diagonal"));
  EXPECT_FALSE(animator->IsInTransition(2));
}

TEST_F(AnimatorTest, AManualAnimatorMovesOnlyWhenUpdated) {
  animator->updateMode = AnimatorUpdateMode::Manual;
  animator->Play("Idle", 1);
  engine.Advance(1.f, 0.1f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.f);
  // In manual mode the engine's frames pass the animator by, and the 0.25 s given here is the only
  // time that counts.
  animator->Update(0.25f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.25f);
}
}  // namespace

// The two ways out of a state differ: an exit waits for the clip to play through, while a
// condition acts as soon as it holds, wherever the clip stands.
TEST(AnimatorTransitions, AStateLeavesByItselfAtItsEndOrWhileItsConditionHolds) {
  Engine engine;
  auto* holder = Object::Create("Holder")->AddComponent<Animator>();
  holder->SetController(AnimatorControllerBuilder("Holder")
                            .Layer("Base Layer", 1.f)
                            .State("WeaponIdle", 1.f, true)
                            .When("Running", true, "WeaponRun", 0.2f)
                            .State("WeaponRun", 0.5f, true)
                            .When("Running", false, "WeaponIdle", 0.2f)
                            .State("WeaponPullout", 0.4f)
                            .ExitTo("WeaponIdle")
                            .Bool("Running")
                            .Build());
  holder->Play("WeaponPullout");
  // 0.3 s of the 0.4 s clip is not the end yet; the next frame reaches it.
  engine.Advance(0.3f, 0.1f);
  EXPECT_TRUE(holder->GetCurrentAnimatorStateInfo(0).IsName("WeaponPullout"));
  EXPECT_FALSE(holder->IsInTransition(0));
  engine.Frame(0.1f);
  EXPECT_TRUE(holder->GetNextAnimatorStateInfo(0).IsName("WeaponIdle")) << "played through, it goes back";

  holder->SetBool("Running", true);
  // The fade back to idle is still under way when the condition becomes true, and within these
  // three frames the animator is already heading for the run state.
  engine.Advance(0.3f, 0.1f);
  EXPECT_TRUE(holder->GetNextAnimatorStateInfo(0).IsName("WeaponRun"));
  engine.Advance(0.3f, 0.1f);
  EXPECT_TRUE(holder->GetCurrentAnimatorStateInfo(0).IsName("WeaponRun"));
  EXPECT_FALSE(holder->IsInTransition(0)) << "no transition into the state it is in";
  holder->SetBool("Running", false);
  // One frame is enough, since the condition does not wait for the end of the run clip.
  engine.Frame(0.1f);
  EXPECT_TRUE(holder->GetNextAnimatorStateInfo(0).IsName("WeaponIdle"));
}
