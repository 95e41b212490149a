// The shipped match scene on a dedicated server's peer, hosting Durareze from its
// configuration file: the hits it decides meet the soldier model's own colliders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerControl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DedicatedServerPeer.h"

namespace {
// Simulated seconds per step, so the limit of 6000 steps below allows 200 seconds for loading.
constexpr float FRAME = 1.f / 30.f;

// Where the server's active camera looks at the ground.
std::optional<Vector3> InView() {
  // Either the manager or its camera may not exist yet while the match loads. Returning nothing
  // lets the waiting loop call this on each step until there is an answer.
  const Camera* camera = GameManager::Instance ? GameManager::Instance->activeCamera.get() : nullptr;
  if (!camera) return std::nullopt;
  RaycastHit hit;
  const Transform& eye = camera->transform();
  // The mask holds the terrain layer alone, so props or soldiers in front of the camera cannot be
  // mistaken for ground.
  if (!Physics::Raycast(eye.position(), eye.forward(), hit, 5000.f, 1u << Physics::TerrainLayer)) return std::nullopt;
  return hit.point;
}

TEST(ServerSoldierModel, ARayAtADeployedSoldiersHeadHitsItsHeadColliderOnTheBodyLayer) {
  // Chosen at run time and written into the configuration, so that the test does not depend on a
  // fixed port being unused.
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::unique_ptr<Peer> hosting =
      StartDedicatedServer("starting port = " + std::to_string(port) + "\nmatch map = Durareze\n");
  Peer& server = *hosting;
  ASSERT_TRUE(StepUntil(
      {&server},
      [&] {
        return server.Run([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap && InView(); });
      },
      6000, FRAME))
      << "the server hosts Durareze and its own player loads it";

  // Its own player, deployed where its camera looks: of a team, alive, standing on the ground.
  const Vector3 spot = *server.Run([] { return InView(); });
  server.Run([&] {
    PlayerControl& own = *PlayerControl::Local;
    own.team = "Red";
    own.ready = true;
    own.SetHealth(100);
    own.transform().SetPosition(spot);
    // The rigid body keeps a position of its own; moving only the transform could let physics put
    // the soldier back where it was.
    if (Rigidbody* body = own.myRigid.get()) body->SetPosition(spot);
  });
  // Two simulated seconds for the soldier to settle and its model to follow before it is measured.
  server.Step(60, FRAME);

  server.Run([] {
    PlayerControl& own = *PlayerControl::Local;
    CharacterGraphics& model = *own.GetCharacterGraphics();
    ASSERT_EQ(model.GetCharacterObject()->name, "Soldier_GER");
    ASSERT_FALSE(model.IsOnLOD()) << "far below the server's overview camera, the full model stands";
    const Vector3 head = model.GetBoneHead()->TransformPoint(Vector3(0.f, 0.08f, 0.f));
    EXPECT_GT(head.y - own.transform().position().y, 1.4f) << "standing";
    // Starts five metres in front of the face and aims back at it, well within the ray's ten
    // metres.
    const Vector3 from = head + own.transform().forward() * 5.f;
    RaycastHit hit;
    // Colliders on other layers are masked out, so nothing else on the soldier or the map can take
    // the hit first.
    ASSERT_TRUE(Physics::Raycast(from, head - from, hit, 10.f, 1u << Physics::BodyLayer));
    EXPECT_EQ(hit.collider->gameObject().name, "Head");
    EXPECT_EQ(hit.collider->gameObject().layer, Physics::BodyLayer);
    EXPECT_EQ(&hit.collider->transform().root(), &own.transform()) << "the hit names the soldier by its root";
  });
}
}  // namespace
