// What a frame of the shipped match costs a dedicated server's peer: it runs at the session's
// send rate and prepares nothing for drawing, while the state its game logic reads stays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "match/CustomNetworkManager.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerControl.h"
#include "world/TerrainManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DedicatedServerPeer.h"

namespace {
constexpr float FRAME = 1.f / 30.f;

TEST(DedicatedServerFrame, RunsAtTheSendRateAndBuildsNoRenderView) {
  const int port = FreeUdpPort();
  ASSERT_GT(port, 0);
  const std::unique_ptr<Peer> server =
      StartDedicatedServer("starting port = " + std::to_string(port) + "\nmatch map = Durareze\n");
  ASSERT_TRUE(StepUntil(
      {server.get()},
      [&] { return server->Run([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; }); }, 6000,
      FRAME))
      << "the server hosts Durareze and its own player loads it";
  server->Step(30, FRAME);

  server->Run([] {
    EXPECT_EQ(CustomNetworkManager::Instance()->sendRate, 30);
    EXPECT_EQ(Application::targetFrameRate, 30) << "the frame rate follows the send rate";
    RenderSystem& render = RenderSystem::Current();
    ASSERT_FALSE(render.cameras().empty());
    ASSERT_FALSE(render.renderers().empty());
    EXPECT_EQ(render.viewsBuilt(), 0);
    EXPECT_EQ(static_cast<NullRenderBackend&>(render.backend()).framesRendered, 0);
    const TerrainManager& terrain = *TerrainManager::Instance;
    EXPECT_TRUE(terrain.terrainMesh->colors().empty()) << "the ground's marks stay in its grid";
    EXPECT_EQ(terrain.terrainMesh->vertexCount(), static_cast<int>(terrain.grid.vertices.size()));
  });

  // Its own player waits in the lobby for good: its body is not animated (a bone turned by
  // hand stays turned), while its animator's states go on.
  const Quaternion turned = Quaternion::Euler(0.f, 0.f, 33.f);
  const auto knee = [] {
    const Animator& body = *PlayerControl::Local->GetCharacterGraphics()->GetAnimator();
    EXPECT_TRUE(body.isInitialized());
    return body.GetBoneTransform(HumanBodyBones::LeftLowerLeg);
  };
  server->Run([&] {
    ASSERT_NE(knee(), nullptr);
    knee()->SetLocalRotation(turned);
  });
  server->Step(30, FRAME);
  EXPECT_EQ(server->Run([&] { return knee()->localRotation(); }), turned);
}
}  // namespace
