/*
 * Mirrors the engine's colliders and rigid bodies in a Bullet world and steps it. Convex colliders
 * under a body that are not triggers become children of its compound; the others get a collision
 * object of their own, static without a body and kinematic with one. Adding, removing and
 * rebuilding keep those links and the slots in colliders_ and bodies_ right, and mark the world
 * through changed_ and synced_. OnFixedStep syncs transforms, then retests the pairs or simulates,
 * and last gathers and dispatches the touches. Layers are tested as pairs are, not stored in
 * Bullet's filter masks.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <bit>
#include <mutex>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBakeJob.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WorldPose.h"

namespace {
// Bullet asks these through process-wide hooks; the world being stepped on this thread
// answers them.
thread_local const PhysicsWorld* steppingWorld = nullptr;
constexpr int kPooledManifolds = 1024;

// BuildShape stores the collider in its shape's user pointer. A body's compound is given none, so
// it yields null here.
const Collider* ShapeCollider(const btCollisionShape* shape) {
  return shape ? static_cast<const Collider*>(shape->getUserPointer()) : nullptr;
}

const Collider* WrapperCollider(const btCollisionObjectWrapper* wrap) {
  // For a child of a compound the wrapper holds the child shape, which names its collider. For one
  // triangle of a mesh it holds a temporary triangle shape without a collider, and the object's
  // root shape is asked instead.
  if (const Collider* c = ShapeCollider(wrap->getCollisionShape())) return c;
  return ShapeCollider(wrap->getCollisionObject()->getCollisionShape());
}

bool ChildShapesMayCollide(const btCollisionShape* a, const btCollisionShape* b) {
  const Collider* ca = ShapeCollider(a);
  const Collider* cb = ShapeCollider(b);
  // With no world stepping on this thread, or a shape that names no collider, there is no layer to
  // judge by and the pair passes.
  if (!steppingWorld || !ca || !cb) return true;
  return steppingWorld->LayersCollide(ca->gameObject().layer, cb->gameObject().layer);
}

// Bullet calls this for a new contact point when either object has CF_CUSTOM_MATERIAL_CALLBACK,
// which CreateStandalone and RebuildBody set. The values written here replace the friction and
// restitution that Bullet worked out itself.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                      const btCollisionObjectWrapper* wrap1, int, int) {
  const Collider* a = WrapperCollider(wrap0);
  const Collider* b = WrapperCollider(wrap1);
  if (!a || !b) return false;
  const PhysicMaterial& ma = a->material;
  const PhysicMaterial& mb = b->material;
  point.m_combinedFriction =
      PhysicMaterial::Combine(ma.friction(), ma.frictionCombine, mb.friction(), mb.frictionCombine);
  point.m_combinedRestitution =
      PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
  return true;
}

void InstallHooks() {
  // The hooks are globals shared by all worlds, so they are written once, even when worlds are
  // made on several threads.
  static std::once_flag once;
  std::call_once(once, [] {
    gCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayCollide;
    gContactAddedCallback = &CombineMaterials;
  });
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A layer outside 0 to 31 gives no bit, which makes it collide with nothing and avoids an
// undefined shift. Layer 3 gives 8.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

// Inactive, or in a tree being destroyed: its colliders are about to leave too.
bool Leaving(const Object& object) {
  if (!object.activeInHierarchy()) return true;
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().destroyed()) return true;
  return false;
}
}  // namespace

// Adds the layer matrix to Bullet's own tests, for every touching pair at every step, so
// that a layer changed at run time counts at once.
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const PhysicsWorld& world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && world_.MayCollide(a, b);
  }
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsResponse(a, b) && world_.MayCollide(a, b);
  }

 private:
  const PhysicsWorld& world_;
};

// Bullet's own pass to save the kinematic bodies' states looks at every collision object,
// the map's thousands of static colliders among them; the rigid bodies are the world's bodies.
class PhysicsWorld::DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config, const PhysicsWorld& world)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), world_(world) {}
  void saveKinematicState(btScalar timeStep) override {
    for (const Rigidbody* rb : world_.bodies_) {
      btRigidBody& body = *rb->body_;
      if (body.getActivationState() != ISLAND_SLEEPING && body.isKinematicObject()) body.saveKinematicState(timeStep);
    }
  }

 private:
  const PhysicsWorld& world_;
};

// Bullet keeps the collision object in its proxy's m_clientObject. It asks when two bounds begin
// to overlap and then keeps the pair, so a change in what PairAllowed reads takes effect only with
// a fresh proxy, as ReaddBody makes.
bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return world->PairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                            static_cast<const btCollisionObject*>(b->m_clientObject));
}

PhysicsWorld::PhysicsWorld() {
  InstallHooks();
  // Bullet's default pools hold 4096 contact manifolds and pair algorithms, 4.4 MB a world,
  // where a full match with 32 bots and 4 tanks keeps under 600 of each; past its pool Bullet
  // takes them from the heap.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = kPooledManifolds;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = kPooledManifolds;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<Dispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  // The filter goes in before any object is added, since pairs already formed are not put to it
  // again.
  pairFilter_.world = this;
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter_);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), *this);
  world_->setGravity(btVector3(0, 0, 0));
  // Static colliders update their bounds themselves when they move.
  world_->setForceUpdateAllAabbs(false);
  // At first every layer collides with every layer, itself included.
  collisionMatrix_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
  // The registered objects can outlive the world, so their back pointers are cleared; the bake
  // job's destructor, for one, tests world_ before it calls Remove. Bodies and colliders own their
  // Bullet objects, so these are also taken out of Bullet's world while it still exists.
  for (PhysicsBakeJob* job : jobs_) job->world_ = nullptr;
  for (WheelCollider* wheel : wheels_) wheel->world_ = nullptr;
  for (Rigidbody* body : bodies_) {
    body->world_ = nullptr;
    if (body->body_) world_->removeRigidBody(body->body_.get());
  }
  for (Collider* collider : colliders_) {
    collider->world_ = nullptr;
    if (collider->object_) world_->removeCollisionObject(collider->object_.get());
  }
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().System<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindSystem<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnShutdown() { shuttingDown_ = true; }

// ---- layers ----

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
  // Both rows are written to keep the matrix symmetric, so a test gives the same answer from
  // either side. Ignoring layers 2 and 5 clears bit 5 of row 2 and bit 2 of row 5.
  if (ignore) {
    collisionMatrix_[a] &= ~(1u << b);
    collisionMatrix_[b] &= ~(1u << a);
  } else {
    collisionMatrix_[a] |= 1u << b;
    collisionMatrix_[b] |= 1u << a;
  }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
  return (collisionMatrix_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const {
  return layer >= 0 && layer < 32 ? collisionMatrix_[layer] : 0u;
}

// Counts only children that hold a place in the compound; childIndex_ is -1 for one whose shape
// could not be built. Children on layers 0 and 3 give 1 + 8 = 9.
uint32_t PhysicsWorld::ChildLayers(const Rigidbody& body) {
  uint32_t bits = 0;
  for (const Collider* child : body.children_)
    if (child->childIndex_ >= 0) bits |= LayerBit(child->gameObject().layer);
  return bits;
}

// A standalone collider gives the bit of its own layer, a body the union of its children's. An
// object with neither user index gives 0 and so passes no layer test.
uint32_t PhysicsWorld::LayerBits(const btCollisionObject* object) const {
  if (object->getUserIndex() == kColliderObject)
    return LayerBit(static_cast<const Collider*>(object->getUserPointer())->gameObject().layer);
  if (object->getUserIndex() != kBodyObject) return 0;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  // While this world steps, no game code runs to change a layer: the bodies' layers were
  // taken as the step began.
  return steppingWorld == this ? body->childLayers_ : ChildLayers(*body);
}

bool PhysicsWorld::MayCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  const uint32_t bitsB = LayerBits(b);
  // Clearing the lowest set bit each time visits the layers of a one by one: 0b1010 looks at rows
  // 1 and 3. Between two compounds a yes means only that some of their layers may meet;
  // ChildShapesMayCollide then judges the child pairs.
  for (uint32_t bitsA = LayerBits(a); bitsA; bitsA &= bitsA - 1)
    if (collisionMatrix_[std::countr_zero(bitsA)] & bitsB) return true;
  return false;
}

// Which pairs are worth testing at all: nothing between two static colliders or within
// one body, and between bodies that are both kinematic (or kinematic and static) only
// where a trigger is involved.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    const Rigidbody* body = nullptr;
    bool dynamic = false;
    bool trigger = false;
  };
  auto side = [](const btCollisionObject* o, Side& s) {
    if (o->getUserIndex() == kColliderObject) {
      const auto* c = static_cast<const Collider*>(o->getUserPointer());
      s.body = c->body_;
      s.trigger = c->isTrigger_;
      return true;
    }
    if (o->getUserIndex() == kBodyObject) {
      const auto* body = static_cast<const Rigidbody*>(o->getUserPointer());
      s.body = body;
      s.dynamic = !body->isKinematic_;
      // A body whose colliders are all followers has an empty compound and forms no pairs; the
      // followers form theirs through their own objects.
      return body->compound_->getNumChildShapes() > 0;
    }
    return false;
  };
  Side sa, sb;
  if (!side(a, sa) || !side(b, sb)) return false;
  // This also turns away two static colliders, as both have a null body.
  if (sa.body == sb.body) return false;
  if (sa.dynamic || sb.dynamic) return true;
  // A collider object never counts as dynamic here, even when it follows a dynamic body. So a
  // trigger on a moving body still meets a static wall through this line, while a concave follower
  // that is no trigger does not.
  return (sa.body || sb.body) && (sa.trigger || sb.trigger);
}

// Turns an object and child index from Bullet back into a collider. The index is compared with
// childIndex_ and not used to index children_, because a child without a shape is listed there but
// has no place in the compound. For a standalone object the index is ignored.
Collider* PhysicsWorld::Resolve(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kBodyObject) return nullptr;
  const auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
  for (Collider* child : body->children_)
    if (child->childIndex_ == childIndex) return child;
  return nullptr;
}

// ---- colliders ----

void PhysicsWorld::Add(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  // The serial is given once and survives removal and a later Add; 0 means none was given yet.
  // Touches are keyed by it, so Forget can match them without following a pointer.
  if (c.serial_ == 0) c.serial_ = ++nextSerial_;
  c.worldSlot_ = colliders_.size();
  colliders_.push_back(&c);
  Attach(c);
  synced_ = false;
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this) return;
  Unlist(c);
  // Read before Detach clears c.body_, because ExitTouchesOf needs the body the collider belonged
  // to.
  Rigidbody* body = c.body_;
  Detach(c);
  // Last: the callbacks may enable it again.
  ExitTouchesOf(c, body);
}

void PhysicsWorld::Unlist(Collider& c) {
  c.world_ = nullptr;
  // The last entry fills the freed slot, so removal needs no search but does not keep the order of
  // the list. If c is the last entry itself, it is written over itself and then popped.
  Collider* last = colliders_.back();
  colliders_[c.worldSlot_] = last;
  last->worldSlot_ = c.worldSlot_;
  colliders_.pop_back();
}

// A collider freed while it still takes part, as when its object goes without being
// disabled first. Nothing here reads a transform or calls a component: its object, and
// the objects around it, may be half freed already.
void PhysicsWorld::Forget(Collider& c) {
  Unlist(c);
  std::erase_if(touches_, [&](const Touch& t) { return t.keyA == c.serial_ || t.keyB == c.serial_; });
  changed_ = true;
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
  Rigidbody* body = c.body_;
  if (!body) return;
  c.body_ = nullptr;
  std::erase(body->followers_, &c);
  // A follower is finished here, since only children have a shape in the compound. For a child the
  // shape is taken out directly: RebuildBody, which Detach would use, reads the transforms of the
  // remaining children.
  if (std::erase(body->children_, &c) == 0) return;
  if (c.shape_) body->compound_->removeChildShape(c.shape_.get());
  // The compound moved its last child into the freed place.
  for (Collider* child : body->children_) {
    // With shapes A, B and C at 0, 1 and 2, removing A leaves C at 0 and B still at 1, so the
    // indices are looked up again.
    child->childIndex_ = -1;
    for (int i = 0; i < body->compound_->getNumChildShapes(); ++i)
      if (body->compound_->getChildShape(i) == child->shape_.get()) child->childIndex_ = i;
  }
  synced_ = false;
}

void PhysicsWorld::Rebuild(Collider& c) {
  // Set even for a collider outside the world, so that its next Add builds a new shape.
  c.shapeDirty_ = true;
  if (c.world_ != this) return;
  Rigidbody* body = c.body_;
  // A child that would still be a child of the same body is refreshed by rebuilding the compound.
  // When it became a trigger or concave, or now sits under another body, its kind of place changes
  // and it has to be detached and attached anew.
  const bool staysChild = body && c.isConvex() && !c.isTrigger_ && FindBody(c) == body &&
                          std::find(body->children_.begin(), body->children_.end(), &c) != body->children_.end();
  if (staysChild) {
    RebuildBody(*body);
  } else {
    Detach(c);
    Attach(c);
  }
  synced_ = false;
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  // The nearest registered body wins, starting with the collider's own object. Bodies without a
  // world are passed over, which is why Add sets a body's world_ before it looks for colliders to
  // adopt, and Remove clears it before they are attached elsewhere.
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->world_) return body;
  return nullptr;
}

bool PhysicsWorld::BuildShape(Collider& c, Vector3 scale) {
  // The shape is made for one scale, so a new scale calls for a new shape. A failed build leaves
  // shape_ null and is tried again at the next call. The old shape is freed here, so it must
  // already be out of any compound or collision object.
  if (!c.shapeDirty_ && c.shape_ && c.builtScale_ == scale) return true;
  c.shape_ = c.BuildShape(scale);
  c.builtScale_ = scale;
  c.shapeDirty_ = false;
  if (c.shape_) c.shape_->setUserPointer(&c);
  return c.shape_ != nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
  Rigidbody* body = FindBody(c);
  c.body_ = body;
  if (body && c.isConvex() && !c.isTrigger_) {
    body->children_.push_back(&c);
    RebuildBody(*body);
  } else {
    // A follower is linked to the body before its object is made, because CreateStandalone picks
    // kinematic or static by c.body_.
    if (body) body->followers_.push_back(&c);
    CreateStandalone(c);
  }
  UpdateMoveReports(c.transform());
}

// Only colliders with a place of their own, or none at all, need to hear of their moves: a
// body looks over its compound's children at every sync, and an animated soldier's hit
// boxes move every frame.
void PhysicsWorld::UpdateMoveReports(Transform& t) const {
  bool needed = false;
  // The flag belongs to the transform, which several colliders may share, so all of the object's
  // colliders are asked and one that needs reports is enough.
  for (const auto& component : t.gameObject().components())
    if (const auto* c = dynamic_cast<const Collider*>(component.get()); c && c->world_ == this)
      needed = needed || !c->body_ || c->object_;
  t.SetReportsMoves(needed);
}

// Takes the collider's place in Bullet away but leaves it in colliders_, so a caller that keeps it
// in the world must give it a new place. Leaving a compound rebuilds that body, since its centre
// of mass and inertia depend on the children that remain.
void PhysicsWorld::Detach(Collider& c) {
  changed_ = true;
  if (Rigidbody* body = c.body_) {
    c.body_ = nullptr;
    if (std::erase(body->children_, &c) > 0) {
      c.childIndex_ = -1;
      RebuildBody(*body);
    }
    std::erase(body->followers_, &c);
  }
  if (c.object_) {
    world_->removeCollisionObject(c.object_.get());
    c.object_.reset();
  }
}

void PhysicsWorld::CreateStandalone(Collider& c) {
  const WorldPose pose = PoseOf(c.transform());
  // Without a shape the collider stays listed but gets no object; ShapeTransform then works from
  // its transform, and Touches answers false.
  if (!BuildShape(c, Abs(pose.scale))) return;
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape_.get());
  object->setUserPointer(&c);
  object->setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= c.body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object->setCollisionFlags(flags);
  object->forceActivationState(c.body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // The shape is built with the absolute scale, but its centre is offset by the signed one. A
  // scale of -2 with a centre at 1 doubles the size and puts the centre at -2, on the mirrored
  // side.
  c.syncedPosition_ = pose.position + pose.rotation * Vector3::Scale(pose.scale, c.shapeCenter());
  c.syncedRotation_ = pose.rotation;
  c.lineage_ = pose.lineage;
  object->setWorldTransform(ToBt(c.syncedPosition_, c.syncedRotation_));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  c.object_ = std::move(object);
  changed_ = true;
  world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// A standalone object knows its own place. A child's is relative to its body, so the two
// transforms are multiplied. A collider with neither is placed from its transform in the same way
// as in CreateStandalone.
btTransform PhysicsWorld::ShapeTransform(const Collider& c) const {
  if (c.object_) return c.object_->getWorldTransform();
  if (c.body_ && c.childIndex_ >= 0)
    return c.body_->body_->getWorldTransform() * c.body_->compound_->getChildTransform(c.childIndex_);
  const WorldPose pose = PoseOf(c.transform());
  return ToBt(pose.position + pose.rotation * Vector3::Scale(pose.scale, c.shapeCenter()), pose.rotation);
}

bool PhysicsWorld::Touches(const Collider& c, const btVector3& center, float radius) const {
  if (!c.shape_) return false;
  const btTransform xf = ShapeTransform(c);
  if (c.shape_->isConcave())
    return ConcaveTouchesSphere(static_cast<const btConcaveShape&>(*c.shape_), xf, center, radius);
  // Squares are compared to save a root, and a distance equal to the radius counts as touching.
  return (ClosestPointOnConvex(*c.shape_, xf, center) - center).length2() <= radius * radius;
}

// ---- bodies ----

btTransform PhysicsWorld::BodyTransform(const Rigidbody& body, Vector3 position, Quaternion rotation) {
  // Bullet puts a body's origin at its centre of mass, so the rotated offset is added. An
  // unrotated body at height 5 with its centre of mass 1 above that stands at 6 in Bullet.
  return ToBt(position + rotation * body.centerOfMass_, rotation);
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.world_) return;
  rb.world_ = this;
  rb.worldSlot_ = bodies_.size();
  bodies_.push_back(&rb);
  // The Bullet body is made at the first Add and kept through removal, so a later Add finds it
  // ready and fills its compound again.
  if (!rb.body_) {
    rb.compound_ = std::make_unique<btCompoundShape>(false);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, rb.compound_.get());
    rb.body_ = std::make_unique<btRigidBody>(info);
    rb.body_->setUserPointer(&rb);
    rb.body_->setUserIndex(kBodyObject);
    rb.body_->setSleepingThresholds(0.1f, 0.1f);
  }
  const WorldPose pose = PoseOf(rb.transform());
  // These come before RebuildBody, which places the Bullet body by the known pose.
  rb.knownPosition_ = rb.previousPosition_ = rb.currentPosition_ = pose.position;
  rb.knownRotation_ = rb.previousRotation_ = rb.currentRotation_ = pose.rotation;
  rb.hasMovePosition_ = rb.hasMoveRotation_ = false;

  // Colliders already in the world below this body now belong to it.
  std::vector<Collider*> adopted;
  for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
    if (c->world_ == this && c->body_ != &rb && FindBody(*c) == &rb) adopted.push_back(c);
  // A collider may leave a body further up the tree here, which Detach then rebuilds without it.
  // The new links are set by hand below and not through Attach, so that this body is rebuilt once
  // and not once for each child.
  for (Collider* c : adopted) Detach(*c);
  for (Collider* c : adopted) {
    c->body_ = &rb;
    if (c->isConvex() && !c->isTrigger_)
      rb.children_.push_back(c);
    else {
      rb.followers_.push_back(c);
      CreateStandalone(*c);
    }
  }
  for (Collider* c : adopted) UpdateMoveReports(c->transform());
  changed_ = true;
  // The body has to be in Bullet's world before RebuildBody, because ReaddBody there takes it out
  // and puts it back.
  world_->addRigidBody(rb.body_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  RebuildBody(rb);
  // Gives back the velocities that Remove saved. A kinematic body keeps the zero velocities
  // RebuildBody gave it.
  if (!rb.isKinematic_) {
    rb.body_->setLinearVelocity(ToBt(rb.velocity_));
    rb.body_->setAngularVelocity(ToBt(rb.angularVelocity_));
  }
  synced_ = false;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  if (rb.world_ != this) return;
  rb.velocity_ = FromBt(rb.body_->getLinearVelocity());
  rb.angularVelocity_ = FromBt(rb.body_->getAngularVelocity());
  // Unlist has cleared the body's world_ by now, so Attach finds the next body up the tree, or
  // none, in which case the collider becomes static.
  for (Collider* c : Unlist(rb)) {
    // Colliders going away with the body need no new place; one moved out of that tree
    // before it goes looks for one then.
    if (!Leaving(c->gameObject()))
      Attach(*c);
    else
      c->transform().SetReportsMoves(true);
  }
}

// Takes the body out and strips its colliders of body, index and object, then returns them.
// Placing them again is left to the caller, because Remove can do so while Forget must not touch
// their transforms.
std::vector<Collider*> PhysicsWorld::Unlist(Rigidbody& rb) {
  changed_ = true;
  world_->removeRigidBody(rb.body_.get());
  while (rb.compound_->getNumChildShapes() > 0) rb.compound_->removeChildShapeByIndex(0);
  rb.world_ = nullptr;
  Rigidbody* last = bodies_.back();
  bodies_[rb.worldSlot_] = last;
  last->worldSlot_ = rb.worldSlot_;
  bodies_.pop_back();

  std::vector<Collider*> orphans = rb.children_;
  orphans.insert(orphans.end(), rb.followers_.begin(), rb.followers_.end());
  rb.children_.clear();
  rb.followers_.clear();
  for (Collider* c : orphans) {
    c->body_ = nullptr;
    c->childIndex_ = -1;
    if (c->object_) {
      world_->removeCollisionObject(c->object_.get());
      c->object_.reset();
    }
  }
  synced_ = false;
  return orphans;
}

// A body freed while it still takes part. Its colliders stay listed without a place in
// Bullet: they are on its object or below it, and so about to be freed too.
void PhysicsWorld::Forget(Rigidbody& rb) { Unlist(rb); }

void PhysicsWorld::Rebuild(Rigidbody& rb) {
  if (rb.world_ == this) RebuildBody(rb);
}

void PhysicsWorld::RebuildBody(Rigidbody& rb) {
  changed_ = true;
  // The compound holds plain pointers to its children's shapes, so it is emptied before BuildShape
  // may free and replace them.
  btCompoundShape& compound = *rb.compound_;
  while (compound.getNumChildShapes() > 0) compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);

  const WorldPose bodyPose = PoseOf(rb.transform());
  const Quaternion toBody = Quaternion::Inverse(bodyPose.rotation);
  struct Part {
    Collider* collider;
    Vector3 position;
    Quaternion rotation;
    float volume;
  };
  std::vector<Part> parts;
  float totalVolume = 0.f;
  Vector3 weighted;
  for (Collider* c : rb.children_) {
    c->childIndex_ = -1;
    c->syncedPlaceVersion_ = UINT64_MAX;
    const WorldPose pose = PoseOf(c->transform());
    c->lineage_ = pose.lineage;
    // A child without a shape keeps the index -1 set above, which is how the other methods know
    // that it is not in the compound.
    if (!BuildShape(*c, Abs(pose.scale))) continue;
    const Vector3 center = pose.position + pose.rotation * Vector3::Scale(pose.scale, c->shapeCenter());
    btVector3 min, max;
    c->shape_->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // The volume of the bounding box serves as the part's weight. The lower limit keeps a flat
    // shape from weighing nothing, so the divisions by totalVolume stay defined.
    const float volume = std::max(size.x() * size.y() * size.z(), 1e-9f);
    parts.push_back({c, toBody * (center - bodyPose.position), toBody * pose.rotation, volume});
    weighted += parts.back().position * volume;
    totalVolume += volume;
  }
  // Parts of volume 1 and 3 at x = 0 and x = 4 give a centre of mass at 12 / 4 = 3. One set by
  // hand is left alone.
  if (!rb.customCenterOfMass_) rb.centerOfMass_ = totalVolume > 0.f ? weighted / totalVolume : Vector3::zero;

  btVector3 inertia(0, 0, 0);
  for (Part& part : parts) {
    part.collider->childIndex_ = compound.getNumChildShapes();
    part.collider->syncedPosition_ = part.position;
    part.collider->syncedRotation_ = part.rotation;
    compound.addChildShape(ToBt(part.position - rb.centerOfMass_, part.rotation), part.collider->shape_.get());
    // The mass is shared out by volume: a mass of 10 over volumes 1 and 3 gives 2.5 and 7.5.
    const float partMass = rb.mass_ * part.volume / totalVolume;
    btVector3 own;
    part.collider->shape_->calculateLocalInertia(partMass, own);
    const btMatrix3x3 basis(ToBt(part.rotation));
    // Turns the part's own inertia into the body's axes as R * diag(own) * R^T. The lines below
    // add the parallel axis terms for its distance from the centre of mass. Only the diagonal is
    // summed, since setMassProps takes one value an axis.
    const btMatrix3x3 rotated = basis.scaled(own) * basis.transpose();
    const btVector3 d = ToBt(part.position - rb.centerOfMass_);
    inertia += btVector3(rotated[0][0] + partMass * (d.y() * d.y() + d.z() * d.z()),
                         rotated[1][1] + partMass * (d.x() * d.x() + d.z() * d.z()),
                         rotated[2][2] + partMass * (d.x() * d.x() + d.y() * d.y()));
  }
  // Bullet reads an inertia of zero as unable to turn, so a body without parts gets a small one in
  // proportion to its mass.
  if (parts.empty()) inertia = btVector3(1, 1, 1) * (0.1f * rb.mass_);
  compound.recalculateLocalAabb();

  btVector3 min, max;
  compound.getAabb(btTransform::getIdentity(), min, max);
  const btVector3 extent = max - min;
  // Half the thinnest side of the compound's box: 2 by 1 by 4 gives 0.5.
  rb.ccdRadius_ = parts.empty() ? 0.f : 0.5f * std::min({extent.x(), extent.y(), extent.z()});

  btRigidBody& body = *rb.body_;
  int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (rb.isKinematic_) {
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0, btVector3(0, 0, 0));
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass_, inertia);
    // Undoes what a kinematic spell left behind. It has to be forced, because Bullet's plain state
    // setter does not leave DISABLE_DEACTIVATION, and the body could never fall asleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
  }
  body.updateInertiaTensor();
  // The centre of mass may have shifted above, so Bullet's transform is worked out again though
  // the object itself has not moved.
  const btTransform pose = BodyTransform(rb, rb.knownPosition_, rb.knownRotation_);
  body.setWorldTransform(pose);
  body.setInterpolationWorldTransform(pose);
  ReaddBody(rb);
  synced_ = false;
}

// A fresh broadphase entry, so that pairs are judged again against the body's new shape
// and kind.
void PhysicsWorld::ReaddBody(Rigidbody& rb) {
  if (rb.world_ != this) return;
  btRigidBody* body = rb.body_.get();
  const btVector3 velocity = body->getLinearVelocity();
  const btVector3 spin = body->getAngularVelocity();
  world_->removeRigidBody(body);
  world_->addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body->setLinearVelocity(velocity);
  body->setAngularVelocity(spin);
}

void PhysicsWorld::Teleport(Rigidbody& rb, Vector3 position, Quaternion rotation) {
  rb.knownPosition_ = rb.previousPosition_ = rb.currentPosition_ = position;
  rb.knownRotation_ = rb.previousRotation_ = rb.currentRotation_ = rotation;
  if (!rb.inWorld()) return;
  const btTransform pose = BodyTransform(rb, position, rotation);
  synced_ = false;
  // A body put again where it stands (a parked soldier, every frame) changes nothing, and a
  // kinematic one there needs nothing redone.
  const bool moved = !(pose == rb.body_->getWorldTransform());
  // A dynamic body goes on even when it has not moved, because it still has to be woken below.
  if (!moved && rb.isKinematic_ && pose == rb.body_->getInterpolationWorldTransform()) return;
  if (moved) changed_ = true;
  rb.body_->setWorldTransform(pose);
  rb.body_->setInterpolationWorldTransform(pose);
  if (!rb.isKinematic_) rb.body_->activate(true);
  // Refreshes the bounds at once, so that broadphase queries made before the next step find the
  // body at its new place.
  world_->updateSingleAabb(rb.body_.get());
}

// ---- wheels and bake jobs ----

void PhysicsWorld::Add(WheelCollider& wheel) {
  if (wheel.world_) return;
  wheel.world_ = this;
  wheels_.push_back(&wheel);
}

void PhysicsWorld::Remove(WheelCollider& wheel) {
  if (wheel.world_ != this) return;
  wheel.world_ = nullptr;
  std::erase(wheels_, &wheel);
}

void PhysicsWorld::Add(PhysicsBakeJob& job) {
  if (std::find(jobs_.begin(), jobs_.end(), &job) == jobs_.end()) jobs_.push_back(&job);
}

void PhysicsWorld::Remove(PhysicsBakeJob& job) { std::erase(jobs_, &job); }

void PhysicsWorld::OnInput() {
  synced_ = false;
  // Most frames no bake has finished: the list is copied (an assignment may end a job) only
  // when one has.
  if (std::none_of(jobs_.begin(), jobs_.end(), [](const PhysicsBakeJob* job) { return job->finished(); })) return;
  const std::vector<PhysicsBakeJob*> jobs = jobs_;
  // An earlier Poll in this loop may have removed a job, so each copied pointer is looked up in
  // jobs_ before it is followed.
  for (PhysicsBakeJob* job : jobs)
    if (std::find(jobs_.begin(), jobs_.end(), job) != jobs_.end()) job->Poll();
}

void PhysicsWorld::OnFixedStep() {
  if (shuttingDown_) return;
  const float dt = Time::fixedDeltaTime;
  SyncTransforms();
  const bool quiet = Quiet();
  // Cleared before the step and not after it, so that clearing cannot wipe out a change raised
  // while the step and its touches are handled.
  changed_ = false;
  // Must come before steppingWorld is set, because from then on LayerBits reads childLayers_ and
  // no longer asks the children.
  for (Rigidbody* rb : bodies_) rb->childLayers_ = ChildLayers(*rb);
  steppingWorld = this;
  if (quiet) {
    // Nothing can move: a step would only test the touching pairs again (a layer may have
    // changed), and Bullet's passes over every static collider would find them as they were.
    world_->getDispatchInfo().m_timeStep = dt;
    dispatcher_->dispatchAllCollisionPairs(broadphase_->getOverlappingPairCache(), world_->getDispatchInfo(),
                                           dispatcher_.get());
    steppingWorld = nullptr;
  } else {
    ++simulatedSteps_;
    PrepareStep(dt);
    // With a maximum of 0 substeps Bullet advances by exactly dt in one step and keeps no leftover
    // time of its own.
    world_->stepSimulation(dt, 0);
    // Cleared before the touches are dispatched, so that LayerBits reads the children's layers
    // afresh again once the step is over.
    steppingWorld = nullptr;
    FinishStep();
  }
  // Runs after a quiet step too, since a layer change can begin or end a touch with nothing
  // moving.
  GatherTouches();
  DispatchTouches();
}
