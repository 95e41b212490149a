#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// The component of type T on the child at `index` of `parent`, or none: how scene values
// that name their parts by position are read.
template <class T>
T* ChildComponent(const Transform& parent, int index) {
  Transform* child = index >= 0 && index < parent.childCount() ? parent.GetChild(index) : nullptr;
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}
