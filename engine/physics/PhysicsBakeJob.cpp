/*
 * Runs collision bakes one after another on a worker and hands each result to the collider.
 * Request starts a bake or parks its snapshot in pending_; Poll and Complete both end in Assign,
 * which takes the result and then starts the parked snapshot. A valid running_ future is what
 * marks a bake as under way.
 */
#include "engine/physics/PhysicsBakeJob.h"

#include <chrono>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

PhysicsBakeJob::PhysicsBakeJob(MeshCollider* target, Baker baker) : target_(target), baker_(std::move(baker)) {
  world_ = &PhysicsWorld::Current();
  world_->Add(*this);
}

PhysicsBakeJob::~PhysicsBakeJob() {
  if (world_) world_->Remove(*this);
  if (running_.valid()) running_.wait();
}

void PhysicsBakeJob::Request(Snapshot snapshot) {
  if (running_.valid())
    pending_ = std::move(snapshot);
  else
    Start(snapshot);
}

bool PhysicsBakeJob::finished() const {
  return running_.valid() && running_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool PhysicsBakeJob::Poll() {
  if (!finished()) return false;
  Assign();
  return true;
}

void PhysicsBakeJob::Complete() {
  if (!running_.valid()) return;
  running_.wait();
  Assign();
}

void PhysicsBakeJob::Start(const Snapshot& snapshot) {
  try {
    running_ = std::async(std::launch::async,
                          [baker = baker_, mesh = snapshot()]() mutable { return baker(std::move(mesh)); });
  } catch (const std::exception& e) {
    Log::Error(std::string("[Physics] could not start a collision bake: ") + e.what());
  }
}

void PhysicsBakeJob::Assign() {
  std::shared_ptr<const PhysicsBakedMesh> baked;
  try {
    // get() leaves running_ invalid even when it rethrows an error from the bake, so a failed bake
    // still counts as completed and does not block the waiting request.
    baked = running_.get();
  } catch (const std::exception& e) {
    Log::Error(std::string("[Physics] a collision bake failed: ") + e.what());
  }
  ++completed_;
  MeshCollider* target = target_.get();
  if (target && baked) {
    if (baked->droppedTriangles() > 0)
      Log::Warning("[Physics] " + target->name() + ": dropped " + std::to_string(baked->droppedTriangles()) +
                   " bad triangles of its mesh");
    target->SetBakedMesh(std::move(baked));
  }
  if (pending_) {
    const Snapshot next = std::move(pending_);
    // A moved-from std::function is in an unspecified state, so it is cleared by hand; otherwise
    // isBaking() might still report a waiting request.
    pending_ = nullptr;
    Start(next);
  }
}
