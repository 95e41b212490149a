#pragma once
#include <functional>
#include <future>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsMesh.h"

class MeshCollider;
class PhysicsWorld;

// Bakes meshes for one mesh collider on a worker thread, one bake at a time. A request
// hands over a way to take a snapshot, taken on the peer's thread when the bake starts, so
// the caller may go on changing its own mesh while the bake runs; the worker touches nothing
// but that snapshot. The collider keeps its old shape until a bake is complete, then takes
// the new one on its peer's thread: the physics world polls every frame, and Poll() or
// Complete() may be called in between. A request made during a bake waits and runs right
// after it, on the mesh as it is then (no copy of it is held while it waits); a newer
// request replaces a waiting one, so the collider ends on the newest mesh without baking
// every one in between.
//
// Create and destroy the job on its peer's thread, while its engine exists; destroying it
// waits for a running bake.
class PhysicsBakeJob {
 public:
  using Baker = std::function<std::shared_ptr<const PhysicsBakedMesh>(PhysicsMesh)>;
  using Snapshot = std::function<PhysicsMesh()>;

  explicit PhysicsBakeJob(MeshCollider* target, Baker baker = &PhysicsBakedMesh::Bake);
  ~PhysicsBakeJob();
  PhysicsBakeJob(const PhysicsBakeJob&) = delete;
  PhysicsBakeJob& operator=(const PhysicsBakeJob&) = delete;

  void Request(Snapshot snapshot);
  // Assigns a finished bake and starts the waiting request; true when it assigned one.
  bool Poll();
  // Waits for the running bake and assigns it (the waiting request then starts).
  void Complete();
  // A bake runs or waits.
  bool isBaking() const { return running_.valid() || pending_ != nullptr; }
  // The running bake is done and waits to be assigned.
  bool finished() const;
  int completedBakes() const { return completed_; }

 private:
  friend class PhysicsWorld;
  void Start(const Snapshot& snapshot);
  void Assign();

  Ref<MeshCollider> target_;
  Baker baker_;
  std::future<std::shared_ptr<const PhysicsBakedMesh>> running_;
  Snapshot pending_;
  int completed_ = 0;
  PhysicsWorld* world_ = nullptr;
};
