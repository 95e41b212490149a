/*
 * Checks the bone poses that the animator writes, on a small model of a hips bone with a spine
 * bone below it. Clips are given as key lists per bone, holding a time, a rotation and an offset,
 * and both are applied on top of the bone's rest pose. The tests advance the clock and then read
 * the transforms back, going from a single clip to layers, cross fades and blended motions. The
 * last test checks the blend weights alone, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace {
constexpr float kTolerance = 1e-3f;

// The spine bends forward from upright, halfway by the middle of the clip and all the way by
// its end.
BoneCurve Bend(float degrees) {
  return {HumanBodyBones::Spine,
          {{0.f, Vector3::zero, Vector3::zero},
           {0.5f, {degrees * 0.5f, 0, 0}, Vector3::zero},
           {1.f, {degrees, 0, 0}, Vector3::zero}}};
}

struct PoseTest : ::testing::Test {
  PoseTest() {
    Object* root = Object::Create("Model");
    hips = Object::Create("Hips");
    hips->transform().SetParent(&root->transform(), false);
    hips->transform().SetLocalPosition({0, 1, 0});
    spine = Object::Create("Spine");
    spine->transform().SetParent(&hips->transform(), false);
    spine->transform().SetLocalPosition({0, 0.2f, 0});
    // The spine rests at a tilt of its own, so a clip that replaced the rest rotation instead of
    // adding to it would show up in the tests.
    spine->transform().SetLocalRotation(Quaternion::Euler(0, 0, 10));
    animator = root->AddComponent<Animator>();
    animator->SetBoneTransform(HumanBodyBones::Hips, &hips->transform());
    animator->SetBoneTransform(HumanBodyBones::Spine, &spine->transform());
  }

  // Taking the rest tilt off the local rotation leaves only what the clip added. Euler angles come
  // back between 0 and 360, so a backward bend of 20 degrees reads as 340 and is turned into -20.
  float SpineBend() const {
    const Quaternion own = Quaternion::Inverse(Quaternion::Euler(0, 0, 10)) * spine->transform().localRotation();
    float x = own.eulerAngles().x;
    return x > 180.f ? x - 360.f : x;
  }

  Engine engine;
  Object* hips = nullptr;
  Object* spine = nullptr;
  Animator* animator = nullptr;
};

TEST_F(PoseTest, AClipPosesItsBonesFromTheirRestPoseAndHoldsItsLastFrame) {
  animator->SetController(
      AnimatorControllerBuilder("Bend")
          .Layer("Body", 1.f)
          .State("Bow", 1.f)
          .Curves({Bend(90.f),
                   {HumanBodyBones::Hips, {{0.f, Vector3::zero, Vector3::zero}, {1.f, Vector3::zero, {0, -0.5f, 0}}}}})
          .Build());
  // The hips sink 0.5 m over the clip.
  engine.Advance(0.3f, 0.1f);
  // At 0.3 s the spine is three fifths of the way from the key at 0 to the key of 45 degrees at
  // 0.5: 27 degrees. The hips have sunk by 0.3 * 0.5 = 0.15 from their rest height of 1.
  EXPECT_NEAR(SpineBend(), 27.f, kTolerance) << "between the first two keys";
  EXPECT_NEAR(hips->transform().localPosition().y, 0.85f, kTolerance);
  EXPECT_NEAR(spine->transform().localPosition().y, 0.2f, kTolerance) << "a bone without an offset keeps its place";
  // A body nobody sees keeps its bones while its clip plays on.
  animator->writesPose = false;
  engine.Advance(0.4f, 0.1f);
  EXPECT_NEAR(SpineBend(), 27.f, kTolerance);
  animator->writesPose = true;
  engine.Advance(0.1f, 0.1f);
  // The clip's time ran on while nothing was written: 0.3 + 0.4 + 0.1 = 0.8 s, which gives 72
  // degrees. The pose jumps straight there and does not resume from 27.
  EXPECT_NEAR(SpineBend(), 72.f, kTolerance) << "between the last two keys";
  engine.Advance(1.f, 0.1f);
  EXPECT_NEAR(SpineBend(), 90.f, kTolerance) << "past its end the clip holds its last frame";
  EXPECT_NEAR(hips->transform().localPosition().y, 0.5f, kTolerance);
}

TEST_F(PoseTest, LayersOverrideTheBonesTheyMoveByTheirWeightAndACrossFadeBlendsItsStates) {
  // The base layer stands upright; the upper layer bows the spine alone.
  animator->SetController(AnimatorControllerBuilder("Layers")
                              .Layer("Body", 1.f)
                              .State("Stand", 1.f, true)
                              .Curves({{HumanBodyBones::Hips, {{0.f, Vector3::zero, {0, -0.2f, 0}}}},
                                       {HumanBodyBones::Spine, {{0.f, Vector3::zero, Vector3::zero}}}})
                              .State("Lie", 1.f, true)
                              .Curves({{HumanBodyBones::Hips, {{0.f, Vector3::zero, {0, -0.8f, 0}}}},
                                       {HumanBodyBones::Spine, {{0.f, {80, 0, 0}, Vector3::zero}}}})
                              .Layer("Upper", 0.5f)
                              .State("Bow", 1.f, true)
                              .Curves({{HumanBodyBones::Spine, {{0.f, {60, 0, 0}, Vector3::zero}}}})
                              .Build());
  engine.Frame(0.1f);
  // The upper layer's weight of 0.5 takes the spine halfway from the base layer's 0 to its own 60
  // degrees.
  EXPECT_NEAR(SpineBend(), 30.f, kTolerance);
  // The upper state has no curve for the hips, so they keep the base layer's offset: 1 - 0.2 =
  // 0.8.
  EXPECT_NEAR(hips->transform().localPosition().y, 0.8f, kTolerance) << "the upper layer leaves the hips alone";

  // With the upper layer at weight 0, only the fade on the base layer shows in the spine.
  animator->SetLayerWeight(1, 0.f);
  animator->CrossFadeInFixedTime("Lie", 1.f, 0);
  engine.Advance(0.5f, 0.1f);
  // Halfway through the fade the spine is between 0 and 80 degrees, and the hips' offset is
  // between -0.2 and -0.8, which puts them at 1 - 0.5 = 0.5.
  EXPECT_NEAR(SpineBend(), 40.f, kTolerance);
  EXPECT_NEAR(hips->transform().localPosition().y, 0.5f, kTolerance);
  engine.Advance(0.5f, 0.1f);
  EXPECT_NEAR(SpineBend(), 80.f, kTolerance);
}

TEST_F(PoseTest, ABlendedStateMixesItsMotionsByItsParametersAndASpeedParameterScalesItsTime) {
  // A single key holds the same lean at any time, so the pose depends on the blend alone and not
  // on how far the clip has played.
  auto lean = [](float degrees) { return std::vector<BoneCurve>{{HumanBodyBones::Spine, {{0.f, {degrees, 0, 0}, {}}}}}; };
  animator->SetController(AnimatorControllerBuilder("Walk")
                              .Layer("Body", 1.f)
                              .State("Movement", 2.f, true)
                              .Blend("InputY", "", {{{0, 0}, lean(0.f)}, {{1, 0}, lean(20.f)}, {{-1, 0}, lean(-20.f)}})
                              .SpeedParameter("Speed")
                              .Float("InputY")
                              .Float("Speed", 1.f)
                              .Build());
  animator->SetFloat("InputY", 0.5f);
  animator->SetFloat("Speed", 0.5f);
  engine.Advance(0.4f, 0.1f);
  // 0.5 lies midway between the motions at 0 and at 1, so the lean is half of 20 degrees.
  EXPECT_NEAR(SpineBend(), 10.f, kTolerance);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, kTolerance) << "0.4 s at half speed of 2 s";
  animator->SetFloat("InputY", -3.f);
  engine.Frame(0.1f);
  // -3 is held to the motion at -1; the lean is not carried on past its 20 degrees.
  EXPECT_NEAR(SpineBend(), -20.f, kTolerance) << "beyond the line's end the end motion";
}

TEST(BlendWeights, ALineSharesBetweenNeighboursAndAPlaneByDistance) {
  const std::vector<Vector2> line = {{0, 0}, {1, 0}, {-1, 0}};
  // Weights come back in the order of the positions, which need not be sorted: 0.25 lies between 0
  // and 1, so the nearer motion gets 0.75 and the other 0.25.
  EXPECT_EQ(BlendWeights(line, {0.25f, 0}, false), (std::vector<float>{0.75f, 0.25f, 0.f}));
  EXPECT_EQ(BlendWeights(line, {-2.f, 0}, false), (std::vector<float>{0.f, 0.f, 1.f}));

  const std::vector<Vector2> plane = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
  // A point exactly on a motion gives that motion the whole weight.
  EXPECT_EQ(BlendWeights(plane, {0, 1}, true), (std::vector<float>{0.f, 1.f, 0.f, 0.f, 0.f}));
  // This point is equally far from (0, 1) and (1, 0), about 0.71, and about 1.58 from (0, -1), so
  // the first two weigh the same and more than the third.
  const std::vector<float> between = BlendWeights(plane, {0.5f, 0.5f}, true);
  float sum = 0.f;
  for (float w : between) sum += w;
  EXPECT_NEAR(sum, 1.f, 1e-5f);
  EXPECT_NEAR(between[1], between[2], 1e-5f) << "forward and right share a diagonal";
  EXPECT_GT(between[1], between[3]);
}
}  // namespace
