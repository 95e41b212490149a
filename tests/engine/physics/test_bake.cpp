/*
 * Checks how terrain and rubble meshes are baked into colliders, both through a job that works
 * beside the running frames and directly. The job's bake function is routed through a gate that
 * holds it until the test releases it, so the old ground can be probed while a bake is pending.
 * Rays cast down from above tell which mesh is in force, since each flat test mesh has its own
 * height. The second half feeds in broken triangles and checks what is kept, counted and logged.
 */
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBakeJob.h"

namespace {
// Lets the test decide when each bake may finish, and records what each one baked.
class Gate {
 public:
  // Each call takes a turn number and waits until more releases than that have been given: turn 0
  // needs one release, turn 1 needs two. A release given early is counted and not lost. The height
  // is noted before the wait, so it shows the mesh as it was handed over.
  std::shared_ptr<const PhysicsBakedMesh> Bake(PhysicsMesh mesh) {
    std::unique_lock lock(mutex_);
    const int turn = started_++;
    baked_.push_back(mesh.vertices.front().y);
    opened_.wait(lock, [&] { return released_ > turn; });
    return PhysicsBakedMesh::Bake(std::move(mesh));
  }
  void Release() {
    std::lock_guard lock(mutex_);
    ++released_;
    opened_.notify_all();
  }
  std::vector<float> baked() {
    std::lock_guard lock(mutex_);
    return baked_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  int started_ = 0, released_ = 0;
  std::vector<float> baked_;
};

class Bake : public PhysicsFixture {
 protected:
  static PhysicsMesh Flat(float height) {
    return Grid(8, [height](int, int) { return height; });
  }
  // A miss gives minus infinity, which fails every height comparison instead of passing for ground
  // at 0.
  float GroundHeight() {
    RaycastHit hit;
    return Physics::Raycast({0.5f, 50, 0.5f}, Vector3::down, hit) ? hit.point.y
                                                                  : -std::numeric_limits<float>::infinity();
  }
};

TEST_F(Bake, ABakedTerrainReplacesTheColliderOnlyWhenCompleteAndARequestDuringABakeRunsAfterIt) {
  Object* terrain = Object::Create("DynamicTerrain");
  MeshCollider* collider = terrain->AddComponent<MeshCollider>();
  collider->SetMesh(Flat(0));
  Gate gate;
  // The gate is declared before the job and so outlives it, which the captured reference needs.
  PhysicsBakeJob job(collider, [&gate](PhysicsMesh mesh) { return gate.Bake(std::move(mesh)); });

  PhysicsMesh crater = Flat(1);
  job.Request([&crater] { return crater; });
  crater.vertices.front().y = 9;  // the job baked a snapshot: later edits do not reach it
  Steps(5);
  EXPECT_TRUE(job.isBaking());
  EXPECT_NEAR(GroundHeight(), 0.f, 1e-3f) << "the old ground stays until the bake is complete";

  job.Request([] { return Flat(2); });
  PhysicsMesh latest = Flat(4);
  // The snapshot is read through the reference when the bake starts, so latest has to live until
  // then.
  job.Request([&latest] { return latest; });  // replaces the waiting request
  latest = Flat(3);  // a waiting request takes its snapshot only when it starts
  Steps(3);
  EXPECT_NEAR(GroundHeight(), 0.f, 1e-3f);

  gate.Release();
  // Waits for the first bake, assigns it and starts the waiting request, which takes its snapshot
  // now, at height 3.
  job.Complete();
  EXPECT_NEAR(GroundHeight(), 1.f, 1e-3f);
  EXPECT_TRUE(job.isBaking()) << "the waiting request started right after";

  gate.Release();
  // No Complete here: frames must pick up the result by themselves. The short sleep gives the
  // worker time, and the limit of 2000 frames keeps a stuck bake from hanging the test.
  for (int frame = 0; frame < 2000 && job.completedBakes() < 2; ++frame) {
    Steps(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(job.completedBakes(), 2) << "the frame's poll assigns it";
  EXPECT_NEAR(GroundHeight(), 3.f, 1e-3f);
  EXPECT_FALSE(job.isBaking());
  // No 9 from the late edit, no 2 from the replaced request and no 4 from before the last change.
  EXPECT_EQ(gate.baked(), (std::vector<float>{1.f, 3.f}));
}

TEST_F(Bake, BadTrianglesAreDroppedAndLoggedAndTheRestStillCollides) {
  PhysicsMesh mesh;
  mesh.vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {std::nanf(""), 0, 0}};
  // The first triangle is good. The four dropped are the one with index 99, the one using the NaN
  // vertex, the one with index -1, and the leftover pair 0, 1 that makes no whole triangle.
  mesh.triangles = {0, 1, 2, 0, 1, 99, 0, 1, 3, -1, 1, 2, 0, 1};
  auto baked = PhysicsBakedMesh::Bake(mesh);
  EXPECT_EQ(baked->triangleCount(), 1);
  EXPECT_EQ(baked->droppedTriangles(), 4);

  std::vector<std::string> lines;
  const int id = Log::AddListener([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Object* o = Object::Create("Rubble");
  o->AddComponent<MeshCollider>()->SetMesh(mesh);
  // Removed before the empty mesh below is set, so that only the rubble's line is counted.
  Log::RemoveListener(id);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[Physics] Rubble: dropped 4 bad triangles of its mesh");
  EXPECT_TRUE(Physics::Raycast({0.2f, 5, 0.2f}, Vector3::down));

  // Nothing left to collide with is no collider at all.
  PhysicsMesh empty;
  // Three indices without a single vertex, so the one triangle is out of range. The ray at (5, 5)
  // is clear of the rubble, which reaches only to 1.
  empty.triangles = {0, 1, 2};
  Object::Create("Nothing")->AddComponent<MeshCollider>()->SetMesh(empty);
  EXPECT_FALSE(Physics::Raycast({5, 5, 5}, Vector3::down));
}
}  // namespace
