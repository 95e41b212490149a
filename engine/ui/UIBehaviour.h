#pragma once
#include "engine/core/Component.h"

class RectTransform;

// Base of every UI component: it lives on an object laid out by a RectTransform, which is
// added on first use when the object has none.
class UIBehaviour : public Component {
 public:
  RectTransform& rectTransform() const;
};
