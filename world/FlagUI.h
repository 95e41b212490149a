#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;

// A flag's screen button: where it stands, how it fades, the capture state as a fill and the
// holder as a colour, and the flag's name. The flag template sets its parts.
class FlagUI : public Component {
 public:
  Ref<RectTransform> _rect;
  Ref<Button> button;
  Ref<CanvasGroup> canvasGroup;
  // Filled by the capture state and tinted by the side that is taking it.
  Ref<Image> fill;
  // Tinted by the side that holds the flag.
  Ref<Image> mainCol;
  Ref<Text> _name;
};
