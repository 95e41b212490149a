#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

class Button;
class CanvasGroup;
class GetSliderStat;
class Image;
class InputField;
class Slider;
class Text;
class Toggle;
class Transform;

// The menu screens' look and the controls they are made of, each placed from its anchor
// (also its pivot) at a position and size in canvas units.
namespace MenuWidgets {
inline constexpr Color kPanel{0.08f, 0.09f, 0.07f, 0.82f};
inline constexpr Color kField{0.16f, 0.17f, 0.14f, 1.f};
inline constexpr Color kButton{0.42f, 0.36f, 0.16f, 1.f};
inline constexpr Color kInk{0.93f, 0.9f, 0.82f, 1.f};
inline constexpr Color kDim{0.7f, 0.68f, 0.58f, 1.f};
inline constexpr Color kTrack{0.22f, 0.23f, 0.19f, 1.f};
inline constexpr Color kFill{0.62f, 0.55f, 0.28f, 1.f};

// A root canvas over the screen, laid out for 1280 x 720 and scaled with the screen's height.
Transform& ScreenCanvas(std::string_view name);
// An empty child stretched over its parent (but for `left` canvas units on its left), to
// group controls.
Transform& StretchedChild(Transform& parent, std::string_view name, float left = 0.f);
// A fading panel group named `name` over the whole screen.
CanvasGroup* Panel(Transform& parent, std::string_view name);
Image* Box(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, Color color);
// Not a raycast target, so that it never hides the control under it from the pointer.
Text* Label(Transform& parent, std::string_view text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize);
Button* TextButton(Transform& parent, std::string_view text, Vector2 anchor, Vector2 position, Vector2 size,
                   std::function<void()> onClick);
InputField* Field(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                  std::string_view placeholder);
// A scrolling panel of cards laid out `columns` a row: the panel's first child is the
// viewport, whose first child, returned, holds the cards.
Transform& ScrollingCards(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 cellSize, int columns);

// One row of a settings column: its caption on the left, the control on the right.
struct Row {
  Transform& parent;
  float width;
  float top;
  static constexpr float kHeight = 34.f;
  // The next row's top, one row further down.
  float Next() { return top -= kHeight; }
};
// A slider of `min` to `max` with a value label beside it that the returned stat writes.
Slider* SliderRow(Row& row, std::string_view caption, float min, float max, bool wholeNumbers);
GetSliderStat* StatOf(const Slider& slider);
// On or off until the settings restore it.
Toggle* ToggleRow(Row& row, std::string_view caption, bool on);
// A caption, a "<" button, the value's label and a ">" button; the two buttons call `step`
// with -1 and +1 times `stepSize`.
Text* StepperRow(Row& row, std::string_view caption, int stepSize, std::function<void(int)> step);
// A caption over a column of rows.
void Heading(Row& row, std::string_view caption);
}  // namespace MenuWidgets
