#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

class Collider;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The current peer's physics: its settings, the layer collision matrix and the queries.
//
// Layers. DefineStandardLayers() names the layers every peer uses: "Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5, "Player" 8, "RemotePlayer" 9,
// "Body" 10, "Vehicle" 11, "Item" 12, "Bullet" 13, "Terrain" 14. Every pair of layers
// collides until IgnoreLayerCollision says otherwise; the matrix is per peer.
//
// Queries read each collider's layer as it is at the time of the query, so an object that
// changes layer is found under its new one at once. They see objects where they stood at
// the frame's first query or the latest physics step, whichever came last; an object moved
// after that is seen there from the next frame, or at once after SyncTransforms(). A
// collider enabled in between is seen where it is.
//
// Masks. The default mask of rays and casts, DefaultRaycastLayers, leaves out
// "Ignore Raycast": a collider on that layer is found only by a mask that names it
// (AllLayers does). Overlap tests default to AllLayers.
//
// Rays that start inside a box, sphere, capsule or convex collider do not hit it, neither
// where they leave it nor anywhere else: they find what lies beyond. A sphere cast likewise
// skips colliders that the sphere already touches where it starts. Mesh colliders are one-sided for
// queries: only triangles whose front faces the ray are hit, unless
// SetQueriesHitBackfaces(true); so a ray from under the terrain passes through it.
// A maxDistance of Infinity counts as MaxQueryDistance.
struct Physics {
  static constexpr int PlayerLayer = 8;
  static constexpr int RemotePlayerLayer = 9;
  static constexpr int BodyLayer = 10;
  static constexpr int VehicleLayer = 11;
  static constexpr int ItemLayer = 12;
  static constexpr int BulletLayer = 13;
  static constexpr int TerrainLayer = 14;
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << LayerMask::IgnoreRaycastLayer);
  static constexpr float MaxQueryDistance = 100000.f;

  // Names the layers above in the process-wide layer table; safe to call again.
  static void DefineStandardLayers();

  static Vector3 gravity();
  static void SetGravity(Vector3 gravity);
  // What QueryTriggerInteraction::UseGlobal means; true until changed.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  static bool queriesHitBackfaces();
  static void SetQueriesHitBackfaces(bool hit);

  // Takes effect for touching pairs at the next step.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that collide with `layer`.
  static uint32_t GetLayerCollisionMask(int layer);

  // Brings the physics world up to moved objects now.
  static void SyncTransforms();

  // The nearest hit along the ray; the direction need not be normalised (zero finds nothing).
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      LayerMask layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      LayerMask layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // One hit for each collider the ray meets (its nearest), nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                            LayerMask layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A ray from start to end.
  static bool Linecast(Vector3 start, Vector3 end, LayerMask layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A sphere swept along the ray; the hit point lies on the surface that stopped it.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = Mathf::Infinity, LayerMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Colliders touching or inside the sphere.
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, LayerMask layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Fills the caller's buffer and returns how many it holds: never more than its size,
  // whatever else is in range. Allocates nothing.
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   LayerMask layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 position, float radius, LayerMask layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};
