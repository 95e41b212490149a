/*
 * A stateless front for the current physics world, which it looks up again on each call that needs
 * it. Settings and the layer matrix are read and written directly there. Queries first fold the
 * layer mask and trigger choice into one filter made by that same world, then hand it over with
 * the geometry; the world does the searching.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

// Needs no current world, since the names go to LayerMask. Indices 3, 6 and 7 get no name here.
void Physics::DefineStandardLayers() {
  LayerMask::Define(LayerMask::DefaultLayer, "Default");
  LayerMask::Define(1, "TransparentFX");
  LayerMask::Define(LayerMask::IgnoreRaycastLayer, "Ignore Raycast");
  LayerMask::Define(4, "Water");
  LayerMask::Define(5, "UI");
  LayerMask::Define(PlayerLayer, "Player");
  LayerMask::Define(RemotePlayerLayer, "RemotePlayer");
  LayerMask::Define(BodyLayer, "Body");
  LayerMask::Define(VehicleLayer, "Vehicle");
  LayerMask::Define(ItemLayer, "Item");
  LayerMask::Define(BulletLayer, "Bullet");
  LayerMask::Define(TerrainLayer, "Terrain");
}

// These settings live in the world that is current at the call, so nothing here carries a value
// over when another world becomes current.
Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity; }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().gravity = gravity; }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().queriesHitTriggers = hit; }
bool Physics::queriesHitBackfaces() { return PhysicsWorld::Current().queriesHitBackfaces; }
void Physics::SetQueriesHitBackfaces(bool hit) { PhysicsWorld::Current().queriesHitBackfaces = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // The world answers whether the layers collide, the opposite of what is asked here.
  return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

uint32_t Physics::GetLayerCollisionMask(int layer) { return PhysicsWorld::Current().CollisionMask(layer); }

void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  // The null pointer asks only whether something was hit; the overload below passes the caller's
  // hit to be filled.
  return world.Raycast(origin, direction, maxDistance, world.Filter(layerMask, triggers), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.Raycast(origin, direction, maxDistance, world.Filter(layerMask, triggers), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.RaycastAll(origin, direction, maxDistance, world.Filter(layerMask, triggers));
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  // The direction goes in unnormalised and its length separately as the range: from the origin to
  // (3, 0, 4) the ray gets direction (3, 0, 4) and distance 5. Equal ends give a zero direction,
  // which finds nothing.
  return world.Raycast(start, end - start, (end - start).magnitude(), world.Filter(layerMask, triggers), nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask,
                       QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.Raycast(start, end - start, (end - start).magnitude(), world.Filter(layerMask, triggers), &hit);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.SphereCast(origin, radius, direction, maxDistance, world.Filter(layerMask, triggers), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  const PhysicsWorld::QueryFilter filter = world.Filter(layerMask, triggers);
  std::vector<Collider*> found(64);
  for (;;) {
    const int count = world.OverlapSphere(position, radius, filter, found);
    // A full buffer may have cut the result short, so only a count below its size proves that
    // everything was found. With 300 colliders in range, 64 and 256 slots both fill up, and 1024
    // slots return 300, to which the vector is then trimmed. Exactly 64 colliders also cost a
    // second pass.
    if (static_cast<size_t>(count) < found.size()) {
      found.resize(count);
      return found;
    }
    // The next pass runs the whole query again rather than continuing the last one.
    found.resize(found.size() * 4);
  }
}

int Physics::OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results, LayerMask layerMask,
                                   QueryTriggerInteraction triggers) {
  // An empty span means something else to the world: CheckSphere passes one to learn whether
  // anything is there, and gets a count above zero if so. Returning early keeps the result within
  // the buffer's size.
  if (results.empty()) return 0;
  PhysicsWorld& world = PhysicsWorld::Current();
  return world.OverlapSphere(position, radius, world.Filter(layerMask, triggers), results);
}

bool Physics::CheckSphere(Vector3 position, float radius, LayerMask layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld& world = PhysicsWorld::Current();
  // With no room for results, only whether the count is above zero matters, so no buffer is
  // needed.
  return world.OverlapSphere(position, radius, world.Filter(layerMask, triggers), {}) > 0;
}
