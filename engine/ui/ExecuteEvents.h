#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Finding and calling the handlers of one kind of UI event.
struct ExecuteEvents {
  // Calls `call(handler)` on every active and enabled component of `target` that answers
  // Handler; true when there was one.
  template <class Handler, class Call>
  static bool Execute(Object* target, Call call) {
    if (!target || target->destroyed()) return false;
    std::vector<Handler*> handlers;
    for (const auto& component : target->components())
      if (auto* handler = dynamic_cast<Handler*>(component.get()); handler && component->isActiveAndEnabled())
        handlers.push_back(handler);
    for (Handler* handler : handlers) call(*handler);
    return !handlers.empty();
  }

  // The first object from `start` up through its parents that answers Handler.
  template <class Handler>
  static Object* GetEventHandler(Object* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
      Object& o = t->gameObject();
      for (const auto& component : o.components())
        if (dynamic_cast<Handler*>(component.get()) && component->isActiveAndEnabled()) return &o;
    }
    return nullptr;
  }

  // Execute on GetEventHandler(start); the object that answered, or nullptr.
  template <class Handler, class Call>
  static Object* ExecuteHierarchy(Object* start, Call call) {
    Object* target = GetEventHandler<Handler>(start);
    return Execute<Handler>(target, call) ? target : nullptr;
  }
};
