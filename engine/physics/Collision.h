#pragma once
#include <vector>

#include "engine/core/Vector3.h"

class Collider;
class Object;
class Rigidbody;
class Transform;

// One point where two colliders touch, seen from the receiving side.
struct ContactPoint {
  Vector3 point;
  // Points out of the other collider toward this one.
  Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  // Negative while the two overlap.
  float separation = 0.f;
};

// What a contact callback receives about the other side; valid during the callback only.
//
// The callbacks (Component::OnCollisionEnter/Stay/Exit, OnTriggerEnter/Stay/Exit) run
// after each physics step: enter once, stay at every step while touching, exit once, and
// exit at once when a collider is disabled or destroyed. Each side hears them on the
// components of its collider's object and of its rigid body's object; a disabled
// component hears them too, a destroyed one or one on an inactive object never. A pair
// with a trigger gets only the trigger callbacks.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Object* gameObject = nullptr;
  // The other rigid body's transform when it has one, else the other collider's.
  Transform* transform = nullptr;
  // The other side's velocity minus this side's, as they met (before the step resolved them).
  Vector3 relativeVelocity;
  // Empty on exit.
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};
