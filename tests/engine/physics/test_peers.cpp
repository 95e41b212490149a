/*
 * Checks that two peers, each stepping its own physics world on its own thread, do not disturb
 * each other. Both get the same scene from DropBox and differ in gravity alone; BoxHeight, run on
 * a peer, finds the box of that peer's world.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/Peer.h"

namespace {
// A floor and a box above it, on the calling peer.
void DropBox(float gravity) {
  Physics::SetGravity({0, gravity, 0});
  Object* floor = Object::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  Object* box = Object::Create("Box");
  box->transform().SetPosition({0, 3, 0});
  box->AddComponent<BoxCollider>();
  box->AddComponent<Rigidbody>();
}

float BoxHeight() { return Object::Find("Box")->transform().position().y; }

TEST(PhysicsPeers, PeersOnTheirOwnThreadsSimulateTheirOwnWorldsAtTheSameTime) {
  Peer host("host"), client("client");
  host.Run([] { DropBox(-9.81f); });
  client.Run([] { DropBox(0.f); });
  std::thread a([&] { host.Step(60, 0.02f); });
  std::thread b([&] { client.Step(60, 0.02f); });
  a.join();
  b.join();
  // The floor's top is at -0.5 + 0.5 = 0, so a unit box at rest has its centre at 0.5. The 2.5 m
  // fall takes about 0.71 s of the 1.2 s stepped.
  EXPECT_NEAR(host.Run(BoxHeight), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(client.Run(BoxHeight), 3.f) << "no gravity on this peer";
}
}  // namespace
