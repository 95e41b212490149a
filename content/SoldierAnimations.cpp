/*
 * Builds the soldier's animator controller from poses written as bone angles and offsets. Small
 * functions give the stances, gaits and arm positions; SoldierPoses turns them into curves, either
 * as walking cycles, as still poses or as keys over a 0..1 time; Build then hangs those curves on
 * the states of five layers. States that follow one another share poses on purpose, so a change to
 * one pose shows in every clip that starts, ends or blends with it. Controller runs Build once and
 * hands the same result to every caller.
 */
#include "content/SoldierAnimations.h"

#include <mutex>
#include <string>

#include "content/SoldierPoses.h"
#include "engine/anim/AnimatorController.h"
#include "soldier/CharacterGraphics.h"

namespace {
using B = HumanBodyBones;
using P = SoldierPoses;
using Pose = SoldierPoses::Pose;
using Gait = SoldierPoses::Gait;

// Cancels the quarter turn about x that PRONE_TURN gives the body, for hands placed while lying.
const Quaternion PRONE_HANDS = Quaternion::Euler(-90.f, 0.f, 0.f);
// The hips of a soldier lying on its front, its body along +z a hand above the ground.
constexpr Vector3 PRONE_TURN{90.f, 0.f, 0.f};
constexpr Vector3 PRONE_SHIFT{0.f, -0.78f, -0.15f};

// Left and right mirror each other through the sign of z; both elbows bend the same way about x.
Pose HangingArms() {
  return {{B::RightUpperArm, {0.f, 0.f, 6.f}, {}},
          {B::LeftUpperArm, {0.f, 0.f, -6.f}, {}},
          {B::RightLowerArm, {-15.f, 0.f, 0.f}, {}},
          {B::LeftLowerArm, {-15.f, 0.f, 0.f}, {}}};
}

// Hips, spine and legs of a stance, with the arms hanging.
Pose Body(Vector3 hipsTurn, Vector3 hipsShift, float lean, Vector3 rightLeg, Vector3 leftLeg, float rightShin,
          float leftShin) {
  // The spine and shins turn about x alone, while a thigh takes a full set of angles so that a
  // pose can also spread the legs.
  return P::Join({{B::Hips, hipsTurn, hipsShift},
                  {B::Spine, {lean, 0.f, 0.f}, {}},
                  {B::RightUpperLeg, rightLeg, {}},
                  {B::LeftUpperLeg, leftLeg, {}},
                  {B::RightLowerLeg, {rightShin, 0.f, 0.f}, {}},
                  {B::LeftLowerLeg, {leftShin, 0.f, 0.f}, {}}},
                 HangingArms());
}

Pose Standing() { return Body({}, {}, 2.f, {}, {}, 0.f, 0.f); }

// On the right knee, the left foot planted ahead; the spine leans as the chest aim bends a
// crouched soldier, the neck keeps the head level.
Pose Kneeling() {
  // Angles add up down the leg: the right shin ends at -10 + 100 = 90 degrees, flat on the ground
  // behind, the left at -80 + 100 = 20, nearly upright. The neck's -45 cancels the spine's 45, so
  // change them together.
  return P::Join(Body({}, {0.f, -0.45f, 0.f}, 45.f, {-10.f, 0.f, 0.f}, {-80.f, 0.f, 0.f}, 100.f, 100.f),
                 {{B::Neck, {-45.f, 0.f, 0.f}, {}}});
}

// Elbows on the ground, the weapon held ahead, the head raised to look forward.
Pose ProneArms() {
  // The neck takes back 70 of the body's 90 degrees, which leaves the head pitched 20 degrees from
  // level. Reload in Build repeats this -70 for its own hands.
  return P::Join(P::Join(P::Reach(1, {0.12f, 0.42f, -0.08f}, PRONE_HANDS, {1.f, 0.f, 0.5f}),
                         P::Reach(-1, {0.06f, 0.68f, -0.06f}, PRONE_HANDS, {-1.f, 0.f, 0.5f})),
                 {{B::Neck, {-70.f, 0.f, 0.f}, {}}});
}

// Uses the same hips and arms as Crawl, so starting to crawl moves only the legs; Death_Prone
// starts from it too.
Pose Lying() { return P::Join(Body(PRONE_TURN, PRONE_SHIFT, 0.f, {0.f, 0.f, 8.f}, {0.f, 0.f, -8.f}, 0.f, 0.f), ProneArms()); }

Gait Walk() {
  Gait g;
  g.stride = 30.f;
  g.knee = 35.f;
  g.armSwing = 25.f;
  g.lean = 4.f;
  g.bob = 0.03f;
  return g;
}

// Keeps the spine and neck of Kneeling so that the upper body holds still when the soldier sets
// off, but carries the hips 0.1 higher. Thigh and shin add up to -55 + 75 = 20 degrees.
Gait CrouchWalk() {
  Gait g;
  g.stride = 18.f;
  g.knee = 25.f;
  g.lean = 45.f;
  g.hipsShift = {0.f, -0.35f, 0.f};
  g.thigh = -55.f;
  g.shin = 75.f;
  g.upper = {{B::Neck, {-45.f, 0.f, 0.f}, {}}};
  return g;
}

// The legs sweep sideways along the ground whichever way the soldier crawls.
std::vector<BlendMotion> Crawl() {
  Gait g;
  g.stride = 14.f;
  g.direction = {1.f, 0.f};
  g.hipsTurn = PRONE_TURN;
  g.hipsShift = PRONE_SHIFT;
  g.upper = ProneArms();
  const SoldierPoses::Curves crawl = P::Cycle(g);
  // Stillness sits at the centre of the blend and one and the same cycle at its four ends, so the
  // input decides how strongly the legs sweep, not which way.
  std::vector<BlendMotion> motions = {{{0.f, 0.f}, P::Still(Lying())}};
  for (const Vector2 direction : {Vector2(0.f, 1.f), Vector2(0.f, -1.f), Vector2(1.f, 0.f), Vector2(-1.f, 0.f)})
    motions.push_back({direction, crawl});
  return motions;
}

// An empty upper pose goes with a swing of 45, so the free arms pump; the armed sprints pass a
// swing of 0 because their upper pose already places both hands.
SoldierPoses::Curves Sprint(Pose upper, float armSwing) {
  Gait g;
  g.direction = {0.f, 1.f};
  g.stride = 45.f;
  g.knee = 60.f;
  g.armSwing = armSwing;
  g.lean = 12.f;
  g.bob = 0.05f;
  g.upper = std::move(upper);
  return P::Cycle(g);
}

Pose PortArms() {
  return P::Join(P::Reach(1, {0.16f, -0.12f, 0.2f}, Quaternion::identity, {1.f, -1.f, 0.f}),
                 P::Reach(-1, {-0.04f, 0.1f, 0.26f}, Quaternion::identity, {-1.f, -1.f, 0.f}));
}

Pose PistolUp() {
  return P::Join(P::Reach(1, {0.2f, 0.08f, 0.18f}, Quaternion::identity, {1.f, -1.f, 0.f}),
                 P::Reach(-1, {-0.22f, -0.4f, 0.05f}, Quaternion::identity, {-1.f, -1.f, 0.f}));
}

SoldierPoses::Curves Falling() {
  // The legs take opposite angles and lift raises the right hand as far as it lowers the left: at
  // 0.1 the hands are at 0.4 and 0.2.
  auto flail = [](float legs, float lift) {
    return P::Join(P::Join(Body({}, {}, -10.f, {legs, 0.f, 10.f}, {-legs, 0.f, -10.f}, 40.f, 40.f),
                           P::Reach(1, {0.45f, 0.3f + lift, 0.1f}, Quaternion::identity, {1.f, 0.f, -1.f})),
                   P::Reach(-1, {-0.45f, 0.3f - lift, 0.1f}, Quaternion::identity, {-1.f, 0.f, -1.f}));
  };
  // The first and last keys are the same pose, so the loop closes without a jump.
  return P::Keys({{0.f, flail(-30.f, 0.f)}, {0.5f, flail(-10.f, 0.1f)}, {1.f, flail(-30.f, 0.f)}});
}

// Knees giving way, then lying as `end` has it.
SoldierPoses::Curves Death(const Pose& start, Pose end) {
  const Pose buckling = Body({}, {0.f, -0.35f, 0.f}, 20.f, {-40.f, 0.f, 0.f}, {-30.f, 0.f, 0.f}, 60.f, 50.f);
  // Buckling is reached at 0.3 of the clip, and the other 0.7 goes to the fall.
  return P::Keys({{0.f, start}, {0.3f, buckling}, {1.f, std::move(end)}});
}

// shift slides the hips along z and roll turns them about z. The upper arms are named again after
// Body has set them, so the order of the two lists given to P::Join matters.
Pose OnBack(float shift, float roll) {
  return P::Join(Body({-90.f, 0.f, roll}, {0.f, -0.82f, shift}, 0.f, {0.f, 0.f, 12.f}, {0.f, 0.f, -12.f}, 10.f, 5.f),
                 {{B::RightUpperArm, {0.f, 0.f, 75.f}, {}}, {B::LeftUpperArm, {0.f, 0.f, -75.f}, {}}});
}

// The counterpart of OnBack with the hips pitched the other way; the signature must stay the same,
// since BySide takes either one as a function pointer.
Pose OnFront(float shift, float roll) {
  return P::Join(Body({90.f, 0.f, roll}, {0.f, -0.82f, shift}, 0.f, {0.f, 0.f, 10.f}, {0.f, 0.f, -10.f}, 15.f, 0.f),
                 {{B::RightUpperArm, {-20.f, 0.f, 60.f}, {}}, {B::LeftUpperArm, {-20.f, 0.f, -60.f}, {}}});
}

// The fall rolls toward the side the shot came from.
std::vector<BlendMotion> BySide(Pose (*lying)(float, float), float shift) {
  // The death-side flag serves as the blend's x: unset it plays the fall with a roll of -15
  // degrees, set the one with 15.
  return {{{0.f, 0.f}, Death(Standing(), lying(shift, -15.f))}, {{1.f, 0.f}, Death(Standing(), lying(shift, 15.f))}};
}

SoldierPoses::Curves Reload(const Pose& hold, const Pose& hands) {
  // The repeated hands keys hold the working pose from 0.15 to 0.75. The weapon is back in place
  // by 0.9, so the state is already at rest when it exits.
  return P::Keys({{0.f, hold}, {0.15f, hands}, {0.75f, hands}, {0.9f, hold}, {1.f, hold}});
}

SoldierPoses::Curves Throw() {
  // Only the right arm is posed. It starts and ends on this hold, drawing back to z = -0.15 at
  // 0.35 and reaching z = 0.45 at 0.6.
  const Pose hold = P::Reach(1, {0.12f, 0.03f, 0.25f});
  return P::Keys({{0.f, hold},
                  {0.35f, P::Reach(1, {0.3f, 0.4f, -0.15f}, Quaternion::identity, {1.f, 0.f, -1.f})},
                  {0.6f, P::Reach(1, {0.12f, 0.25f, 0.45f})},
                  {1.f, hold}});
}

// A jolt of the chest (the spine follows the aim) and the head, back at rest by the end.
SoldierPoses::Curves Jolt(float chest, float neck) {
  // Names both bones with zero turns, so every key of the jolt drives the same bones.
  const Pose rest = {{B::Chest, {}, {}}, {B::Neck, {}, {}}};
  return P::Keys({{0.f, rest}, {0.3f, {{B::Chest, {chest, 0.f, 0.f}, {}}, {B::Neck, {neck, 0.f, 0.f}, {}}}}, {1.f, rest}});
}

std::shared_ptr<const AnimatorController> Build() {
  // One string names both the blend input of the deaths and the Bool declared at the end, so the
  // two cannot drift apart.
  const std::string side(CharacterGraphics::KILLED_FROM_RIGHT);
  const Pose pistolReload =
      P::Join(P::Reach(1, {0.08f, 0.f, 0.35f}), P::Reach(-1, {0.f, -0.2f, 0.15f}, Quaternion::identity, {-1.f, -1.f, 0.f}));
  const Pose rifleReload =
      P::Join(P::Reach(1, {0.12f, 0.03f, 0.25f}, Quaternion::identity, {1.f, -1.f, -0.3f}),
              P::Reach(-1, {0.08f, -0.12f, 0.22f}, Quaternion::identity, {-1.f, -1.f, 0.f}));
  // The right hand stays where ProneArms has it; only the left moves, from 0.68 back to 0.22 along
  // the body.
  const Pose proneReload = P::Join(P::Reach(1, {0.12f, 0.42f, -0.08f}, PRONE_HANDS, {1.f, 0.f, 0.5f}),
                                   P::Reach(-1, {0.08f, 0.22f, 0.f}, PRONE_HANDS, {-1.f, 0.f, 0.5f}));
  // Layers are addressed by their position, 0 to 4, so a new one belongs at the end. ExitTo names
  // a state of its own layer, which is why the pistol and prone reloads also end in Rifle_Idle.
  // AimUp runs from 0, level, to 1, the pose built with -45 degrees.
  return AnimatorControllerBuilder("Soldier")
      .Layer("Body", 1.f)
      .State("Movement_Diagonal", 0.7f, true)
      .Blend("InputX", "InputY", P::Directions(Standing(), Walk()))
      .SpeedParameter("Speed")
      .State("Crouch", 0.9f, true)
      .Blend("InputX", "InputY", P::Directions(Kneeling(), CrouchWalk()))
      .SpeedParameter("Speed")
      .State("Prone", 1.2f, true)
      .Blend("InputX", "InputY", Crawl())
      .SpeedParameter("Speed")
      .State("Sprint", 0.6f, true)
      .Curves(Sprint({}, 45.f))
      .State("Sprint_Pistol", 0.6f, true)
      .Curves(Sprint(PistolUp(), 0.f))
      .State("Sprint_Rifle", 0.6f, true)
      .Curves(Sprint(PortArms(), 0.f))
      .State("Falling", 0.5f, true)
      .Curves(Falling())
      .State("Death_Back", 2.f)
      .Blend(side, "", BySide(OnBack, -0.15f))
      .State("Death_Front", 1.6f)
      .Blend(side, "", BySide(OnFront, -0.15f))
      .State("Death_Prone", 1.f)
      .Curves(P::Keys({{0.f, Lying()}, {1.f, P::Join(Lying(), {{B::Neck, {0.f, 30.f, 0.f}, {}}})}}))
      .State("Death_Moving_Front", 1.4f)
      .Curves(Death(Standing(), OnFront(0.5f, 10.f)))
      .State("Death_Moving_Back", 1.4f)
      .Curves(Death(Standing(), OnBack(-0.6f, -10.f)))
      .State("Death_Moving_Left", 1.4f)
      .Curves(Death(Standing(), P::Join(OnBack(0.f, 0.f), {{B::Hips, {0.f, 0.f, 90.f}, {-0.1f, -0.82f, 0.f}}})))
      .Layer("UpperBody_Rifle", 1.f)
      .State("Rifle_Idle", 1.f, true)
      .Blend("AimUp", "", {{{0.f, 0.f}, P::Still(P::Rifle())}, {{1.f, 0.f}, P::Still(P::Rifle(-45.f))}})
      .State("Reloading_Rifle", 2.5f)
      .Curves(Reload(P::Rifle(), rifleReload))
      .ExitTo("Rifle_Idle")
      .State("Reloading_Pistol", 1.7f)
      .Curves(Reload(P::Pistol(), pistolReload))
      .ExitTo("Rifle_Idle")
      .State("Reloading_Prone", 3.f)
      .Curves(Reload(ProneArms(), P::Join(proneReload, {{B::Neck, {-70.f, 0.f, 0.f}, {}}})))
      .ExitTo("Rifle_Idle")
      .Layer("UpperBody_Pistol", 0.f)
      .State("Pistol_Idle", 1.f, true)
      .Blend("AimUp", "", {{{0.f, 0.f}, P::Still(P::Pistol())}, {{1.f, 0.f}, P::Still(P::Pistol(-45.f))}})
      .Layer("Throw", 1.f)
      .State("Throw_Idle", 1.f, true)
      .State("Throw", 0.8f)
      .Curves(Throw())
      .ExitTo("Throw_Idle")
      .Layer("Hit", 0.f)
      .State("Hit_Idle", 1.f, true)
      .State("Reaction", 0.4f)
      .Curves(Jolt(-18.f, 12.f))
      .ExitTo("Hit_Idle")
      .State("Rifle_Kick", 0.25f)
      .Curves(Jolt(-6.f, 0.f))
      .ExitTo("Hit_Idle")
      .State("Pistol_Kick", 0.2f)
      .Curves(Jolt(-4.f, 0.f))
      .ExitTo("Hit_Idle")
      .Float("InputX")
      .Float("InputY")
      .Float("Speed", 0.5f)
      .Float("AimUp")
      .Bool(side)
      .Build();
}
}  // namespace

std::shared_ptr<const AnimatorController> SoldierAnimations::Controller() {
  // Callers that arrive during the first build wait for it; should Build throw, the flag stays
  // unset and the next call tries again.
  static std::once_flag once;
  static std::shared_ptr<const AnimatorController> controller;
  std::call_once(once, [] { controller = Build(); });
  return controller;
}
