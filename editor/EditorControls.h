#pragma once
// Small helpers over the editor scene's controls that several parts of the controller share:
// panels shown and hidden through their references, children found by index, and the label
// that a card, button or slider holds as its first child.
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace EditorControls {

inline bool Shown(const Ref<Object>& panel) { return panel && panel->activeSelf(); }

inline void Show(const Ref<Object>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

inline Transform* Child(const Object* object, int index) {
  if (!object || index < 0 || index >= object->transform().childCount()) return nullptr;
  return object->transform().GetChild(index);
}

inline Transform* Child(const Ref<Object>& object, int index) { return Child(object.get(), index); }

template <class T>
T* ChildComponent(const Object* object, int index) {
  Transform* child = Child(object, index);
  return child ? child->gameObject().GetComponent<T>() : nullptr;
}

template <class T>
T* ChildComponent(const Ref<Object>& object, int index) {
  return ChildComponent<T>(object.get(), index);
}

// The text of the first child.
inline void SetLabel(const Object& owner, std::string_view text) {
  if (Text* label = ChildComponent<Text>(&owner, 0)) label->text = std::string(text);
}

}  // namespace EditorControls
