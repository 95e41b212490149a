#pragma once
// Template members of Engine that walk the object trees; included at the end of Engine.h.
#include "engine/core/Object.h"

namespace engine_detail {
template <class Fn>
bool VisitTree(Object& object, Fn& fn, bool includeInactive) {
  if (object.destroyed()) return true;
  if (!includeInactive && !object.activeInHierarchy()) return true;
  if (!fn(object)) return false;
  for (Transform* child : object.transform().children())
    if (!VisitTree(child->gameObject(), fn, includeInactive)) return false;
  return true;
}
}  // namespace engine_detail

// Visits objects in hierarchy order until `fn` returns false.
template <class Fn>
void Engine::ForEachObject(Fn&& fn, bool includeInactive) const {
  auto visitScene = [&](const Scene& scene) {
    const std::vector<Object*> roots = scene.rootObjects();
    for (Object* root : roots)
      if (!engine_detail::VisitTree(*root, fn, includeInactive)) return false;
    return true;
  };
  for (const auto& scene : scenes_)
    if (!visitScene(*scene)) return;
  visitScene(persistent_);
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Current().ForEachObject(
      [&](Object& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && (includeInactive || c->enabled())) {
            found = t;
            return false;
          }
        return true;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> found;
  Engine::Current().ForEachObject(
      [&](Object& o) {
        for (const auto& c : o.components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed() && (includeInactive || c->enabled()))
            found.push_back(t);
        return true;
      },
      includeInactive);
  return found;
}
