#pragma once
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

// A new child object under `parent`, placed from one point of its parent: `anchor` is both
// its anchor and its pivot, `position` the offset from there, `size` its size.
inline Object* PlaceUiObject(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size) {
  Object* object = Object::Create(name);
  object->transform().SetParent(&parent, false);
  RectTransform& rect = RectTransform::Of(*object);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

// The same with component T on it.
template <class T>
T* PlaceUiChild(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size) {
  return PlaceUiObject(parent, name, anchor, position, size)->AddComponent<T>();
}
