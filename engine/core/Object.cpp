/*
 * Creates, finds, switches and destroys scene objects, leaving most of the work to the current
 * Engine. Instantiate and Attach share the engine's wakeDeferral counter: while it is above zero,
 * attaching a component wakes nothing, so a template can be built and placed before its object
 * wakes. Lookups pass ForEachObject a callback that returns false to stop the walk.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

Object::Object(std::string_view n) : name(n) {}

Object::~Object() = default;

Object* Object::Create(std::string_view name) { return Engine::Current().CreateObject(name); }

Object* Object::Instantiate(std::string_view templateName, const Vector3& position,
                            const Quaternion& rotation, Transform* parent) {
  Engine& engine = Engine::Current();
  // A counter, not a flag, because calls can nest: an inner Instantiate leaves it above zero and
  // so doesn't wake its own object.
  ++engine.wakeDeferral;
  Object* object = Templates::Build(templateName);
  if (object) {
    // The parent is set before the pose, so the pose given by the caller is applied last.
    if (parent) object->transform().SetParent(parent, false);
    object->transform().SetPositionAndRotation(position, rotation);
  }
  --engine.wakeDeferral;
  if (object && engine.wakeDeferral == 0) engine.Wake(*object);
  return object;
}

Object* Object::Instantiate(std::string_view templateName, Transform* parent) {
  Engine& engine = Engine::Current();
  ++engine.wakeDeferral;
  Object* object = Templates::Build(templateName);
  if (object && parent) object->transform().SetParent(parent, false);
  --engine.wakeDeferral;
  if (object && engine.wakeDeferral == 0) engine.Wake(*object);
  return object;
}

void Object::Destroy(Object* object, float delay) {
  if (object) Engine::Current().QueueDestroy(object, delay);
}

void Object::Destroy(Component* component, float delay) {
  if (component) Engine::Current().QueueDestroy(component, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (object) Engine::Current().KeepAcrossLoads(object);
}

Object* Object::Find(std::string_view name) {
  Object* found = nullptr;
  Engine::Current().ForEachObject(
      [&](Object& o) {
        if (o.name != name) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

Object* Object::FindWithTag(std::string_view tag) {
  Object* found = nullptr;
  Engine::Current().ForEachObject(
      [&](Object& o) {
        if (o.tag != tag) return true;
        found = &o;
        return false;
      },
      false);
  return found;
}

std::vector<Object*> Object::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<Object*> found;
  Engine::Current().ForEachObject(
      [&](Object& o) {
        if (o.tag == tag) found.push_back(&o);
        return true;
      },
      false);
  return found;
}

bool Object::activeInHierarchy() const {
  // The walk starts at the object's own transform, so its own flag counts as well as those of its
  // ancestors.
  for (const Transform* t = transform_; t; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // The state is sampled on both sides of the change. Under an inactive parent both are false, so
  // the flag is stored but the engine isn't told.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive) Engine::Current().OnActivityChanged(*this, nowActive);
}

Component* Object::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner link and the list entry must be in place before Wake runs on the object. The raw
  // pointer is taken first because the move empties the unique_ptr; components_ owns the component
  // from then on.
  raw->object_ = this;
  components_.push_back(std::move(component));
  Engine& engine = Engine::Current();
  if (engine.wakeDeferral == 0) engine.Wake(*this);
  return raw;
}
