// A bot's body animation on a copy of the shipped bot, on one engine.
#include <gtest/gtest.h>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "content/NpcTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "soldier/CharacterGraphics.h"
#include "tests/soldier/SoldierScene.h"

namespace {
void Box(Vector3 centre, Vector3 size) {
  Object* box = Object::Create("Box");
  box->transform().SetPosition(centre);
  box->AddComponent<BoxCollider>()->SetSize(size);
}

// A bot of the shipped template killed on a floor, lying there at rest.
NpcControl& DeadBotOnTheGround(SoldierScene& scene) {
  RegisterNpcTemplate();
  Box({0, -0.5f, 0}, {20, 1, 20});
  Object* object = Object::Instantiate(std::string(NpcManager::NPC_TEMPLATE), Vector3::zero, Quaternion::identity);
  NpcControl& bot = *object->GetComponent<NpcControl>();
  bot.team = "Red";
  scene.Frames(2);
  bot.health = 0;
  // A copy holds its bot still until the map's ground stands; this floor stands from the start.
  bot.myRigid->SetIsKinematic(false);
  scene.Frames(120);
  return bot;
}

bool Flails(const Animator& body) {
  return body.GetCurrentAnimatorStateInfo(0).IsName("Falling") ||
         (body.IsInTransition(0) && body.GetNextAnimatorStateInfo(0).IsName("Falling"));
}
}  // namespace

// A dead bot thrown up by a blast against what stands over or beside it: whether the step
// that threw it ends its flight there or it strikes it while its fall is still fading in, it
// lies in its landed pose from then on, not flailing on the ground below.
TEST(NpcAnimation, ADeadBotThrownAgainstARoofOrAWallLiesStillOnceItStrikesIt) {
  struct Case {
    const char* what;
    Vector3 boxCentre, boxSize, throwing;
    // The strike shows as the speed along this falls below 1 m/s.
    Vector3 along;
  };
  const Case cases[] = {
      {"a roof just over its head", {0, 2.05f, 0}, {4, 0.4f, 4}, {0, 6, 0}, Vector3::up},
      {"a wall beside it", {0.9f, 1, 0}, {0.2f, 4, 4}, {6, 4, 0}, Vector3::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoldierScene scene;
    NpcControl& bot = DeadBotOnTheGround(scene);
    Box(c.boxCentre, c.boxSize);
    Rigidbody& body = *bot.myRigid;
    body.SetVelocity(c.throwing);
    const Animator& animator = *bot.GetComponent<CharacterGraphics>()->GetAnimator();
    int struckFrames = 0;
    for (int frame = 0; frame < 60 && struckFrames < 30; ++frame) {
      scene.Frames(1);
      if (struckFrames == 0 && Vector3::Dot(body.velocity(), c.along) > 1.f) continue;
      ++struckFrames;
      ASSERT_FALSE(Flails(animator)) << struckFrames << " frames after the strike";
    }
    EXPECT_EQ(struckFrames, 30);
  }
}
