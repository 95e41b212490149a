/*
 * Turns the contact points Bullet holds after a step into enter, stay and exit callbacks.
 * GatherTouches reduces the points to a sorted list of collider pairs, compares it with the
 * previous list to make events and leaves the new one in touches_; DispatchTouches delivers those
 * events and so has to run after it. ExitTouchesOf ends a removed collider's touches at once, even
 * from inside a callback, which is why Tracked looks in touches_ again before an enter or stay
 * goes out.
 */
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
// Bullet keeps contact points a little before two shapes touch; up to this gap they count.
constexpr float kContactOffset = 0.01f;
}  // namespace

void PhysicsWorld::GatherTouches() {
  gatheredPoints_.clear();
  btDispatcher& dispatcher = *world_->getDispatcher();
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    for (int i = 0; i < manifold->getNumContacts(); ++i) {
      const btManifoldPoint& contact = manifold->getContactPoint(i);
      if (contact.getDistance() > kContactOffset) continue;
      Collider* a = Resolve(manifold->getBody0(), contact.m_index0);
      Collider* b = Resolve(manifold->getBody1(), contact.m_index1);
      if (!a || !b || a == b || !a->world_ || !b->world_) continue;
      // The null test matters: two colliders without a body both have a null body_ and would
      // otherwise be skipped as parts of one body.
      if (a->body_ && a->body_ == b->body_) continue;
      if (!LayersCollide(a->gameObject().layer, b->gameObject().layer)) continue;
      Vector3 normal = FromBt(contact.m_normalWorldOnB);
      // The lower serial comes first, so a pair keeps one key whichever way round Bullet stores
      // it. Bullet's normal points toward body 0: with serials 7 and 3 that is 7, and after the
      // swap the negated normal points toward 3, the new first collider.
      if (a->serial_ > b->serial_) {
        std::swap(a, b);
        normal = -normal;
      }
      GatheredPoint& p = gatheredPoints_.emplace_back();
      p.touch.keyA = a->serial_;
      p.touch.keyB = b->serial_;
      p.touch.a = a;
      p.touch.b = b;
      p.touch.trigger = a->isTrigger_ || b->isTrigger_;
      p.order = static_cast<uint32_t>(gatheredPoints_.size());
      p.point.point = FromBt((contact.getPositionWorldOnA() + contact.getPositionWorldOnB()) * 0.5f);
      p.point.normal = normal;
      p.point.separation = contact.getDistance();
    }
  }

  // Group the points by touch, in an order that is the same on every peer.
  std::sort(gatheredPoints_.begin(), gatheredPoints_.end(), [](const GatheredPoint& x, const GatheredPoint& y) {
    return x.touch < y.touch || (!(y.touch < x.touch) && x.order < y.order);
  });
  gathered_.clear();
  points_.clear();
  for (const GatheredPoint& p : gatheredPoints_) {
    // In the sorted list a greater key starts a new touch, so points from several manifolds of one
    // pair end up together. Points keyed (1,2), (1,2), (1,5) give two touches with firstPoint 0
    // and 2 and pointCount 2 and 1.
    if (gathered_.empty() || gathered_.back() < p.touch) {
      gathered_.push_back(p.touch);
      gathered_.back().firstPoint = static_cast<uint32_t>(points_.size());
      gathered_.back().pointCount = 0;
    }
    points_.push_back(p.point);
    ++gathered_.back().pointCount;
  }

  events_.clear();
  size_t i = 0, j = 0;
  // Both lists are sorted, so one pass compares them: old (1,2), (1,5) against new (1,5), (2,3)
  // gives exit, stay, enter. The stay takes the new touch, because its point range refers to the
  // points_ just rebuilt.
  while (i < touches_.size() || j < gathered_.size()) {
    if (j == gathered_.size() || (i < touches_.size() && touches_[i] < gathered_[j])) {
      events_.push_back({Phase::Exit, touches_[i++]});
    } else if (i == touches_.size() || gathered_[j] < touches_[i]) {
      events_.push_back({Phase::Enter, gathered_[j++]});
    } else {
      events_.push_back({Phase::Stay, gathered_[j++]});
      ++i;
    }
  }
  touches_.swap(gathered_);
}

bool PhysicsWorld::Tracked(const Touch& touch) const {
  const auto it = std::lower_bound(touches_.begin(), touches_.end(), touch);
  return it != touches_.end() && it->keyA == touch.keyA && it->keyB == touch.keyB;
}

void PhysicsWorld::DispatchTouches() {
  if (shuttingDown_) return;
  for (const TouchEvent& event : events_)
    if (event.phase == Phase::Exit) Deliver(Phase::Exit, event.touch, {}, scratch_);
  for (const TouchEvent& event : events_) {
    // An earlier callback may have disabled one of the colliders; ExitTouchesOf has then dropped
    // the touch and sent its exit, and no stay may follow that.
    if (event.phase == Phase::Exit || !Tracked(event.touch)) continue;
    const std::span<const TouchPoint> points(points_.data() + event.touch.firstPoint, event.touch.pointCount);
    Deliver(event.phase, event.touch, points, scratch_);
  }
}

void PhysicsWorld::ExitTouchesOf(const Collider& collider, const Rigidbody* formerBody) {
  // The ended touches are taken out before their callbacks run, since a callback can remove
  // another collider and change touches_ again.
  std::vector<Touch> ended;
  std::erase_if(touches_, [&](const Touch& t) {
    if (t.keyA != collider.serial_ && t.keyB != collider.serial_) return false;
    ended.push_back(t);
    return true;
  });
  if (shuttingDown_) return;
  // Not scratch_: this can run inside a callback that is still reading it.
  Collision scratch;
  for (const Touch& touch : ended) Deliver(Phase::Exit, touch, {}, scratch, &collider, formerBody);
}

void PhysicsWorld::Deliver(Phase phase, const Touch& touch, std::span<const TouchPoint> points, Collision& scratch,
                           const Collider* removed, const Rigidbody* removedBody) {
  auto bodyOf = [&](const Collider* c) { return c == removed ? removedBody : c->body_; };
  Collider* a = touch.a.get();
  Collider* b = touch.b.get();
  if (!a || !b) return;
  DeliverSide(phase, touch.trigger, *a, *b, bodyOf(a), points, 1.f, scratch);
  // The first side's callbacks may have ended the touch or destroyed a collider, so both are
  // looked up again.
  if (phase != Phase::Exit && !Tracked(touch)) return;
  a = touch.a.get();
  b = touch.b.get();
  if (!a || !b || shuttingDown_) return;
  DeliverSide(phase, touch.trigger, *b, *a, bodyOf(b), points, -1.f, scratch);
}

void PhysicsWorld::DeliverSide(Phase phase, bool trigger, Collider& self, Collider& other, const Rigidbody* selfBody,
                               std::span<const TouchPoint> points, float normalSign, Collision& scratch) {
  if (!trigger) {
    scratch.collider = &other;
    scratch.rigidbody = other.body_;
    scratch.gameObject = &other.gameObject();
    scratch.transform = other.body_ ? &other.body_->transform() : &other.transform();
    // The solver has already changed the current velocities, so the ones PrepareStep saved are
    // used. A body falling at -5 onto a collider without a body gets 0 - (-5) = 5, upward.
    const Vector3 otherVelocity = other.body_ ? other.body_->preStepVelocity_ : Vector3::zero;
    scratch.relativeVelocity = otherVelocity - (selfBody ? selfBody->preStepVelocity_ : Vector3::zero);
    scratch.contacts.clear();
    for (const TouchPoint& p : points)
      scratch.contacts.push_back({p.point, p.normal * normalSign, &self, &other, p.separation});
  }
  Object* receivers[2] = {&self.gameObject(), nullptr};
  if (selfBody && &selfBody->gameObject() != receivers[0]) receivers[1] = &selfBody->gameObject();
  for (Object* object : receivers) {
    if (!object || !object->activeInHierarchy() || object->destroyed()) continue;
    // Goes by index and reads the size each time, as a callback may add components and move the
    // list's storage.
    for (size_t i = 0; i < object->components().size(); ++i) {
      Component* c = object->components()[i].get();
      if (c->destroyed()) continue;
      if (trigger) {
        switch (phase) {
          case Phase::Enter:
            c->OnTriggerEnter(other);
            break;
          case Phase::Stay:
            c->OnTriggerStay(other);
            break;
          case Phase::Exit:
            c->OnTriggerExit(other);
            break;
        }
      } else {
        switch (phase) {
          case Phase::Enter:
            c->OnCollisionEnter(scratch);
            break;
          case Phase::Stay:
            c->OnCollisionStay(scratch);
            break;
          case Phase::Exit:
            c->OnCollisionExit(scratch);
            break;
        }
      }
      if (shuttingDown_ || !object->activeInHierarchy()) break;
    }
  }
}
