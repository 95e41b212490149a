/*
 * Builds the menu's widgets out of objects, rectangles and UI components, so that the panels only
 * state texts, places and callbacks. Box and Label are the base of the buttons, fields and rows.
 * The row builders get their rectangle from RowBox, which reads the caller's Row and then moves it
 * on, so rows stack in the order of the calls. The functions return the part a caller needs later,
 * such as a slider, a value label or the parent for cards, while the object tree holds the rest.
 * Some callers reach parts by their place in that tree, so the nesting and the order of children
 * matter.
 */
#include "content/MenuWidgets.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "frontend/GetSliderStat.h"
#include "frontend/NoDragThresholdClass.h"

namespace MenuWidgets {
namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.f, 0.5f};
constexpr Vector2 kTopLeft{0.f, 1.f};
}  // namespace

// Sizes in the menu are in units of a canvas 720 high, not in pixels.
Transform& ScreenCanvas(std::string_view name) {
  Object* root = Object::Create(name);
  root->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280.f, 720.f};
  // A match of 1 scales by height alone. A 1920 by 1080 screen gets a scale of 1.5 and is 1280
  // units wide; one of 2400 by 1080 gets the same scale and is 1600 wide, so wider screens gain
  // room at the sides.
  scaler->matchWidthOrHeight = 1.f;
  return root->transform();
}

// Fills the parent except for a strip of the given width on the left. With 310 the child starts
// 310 units in, still ends at the parent's right edge and follows the parent's size.
Transform& StretchedChild(Transform& parent, std::string_view name, float left) {
  Object* object = Object::Create(name);
  object->transform().SetParent(&parent, false);
  RectTransform& rect = RectTransform::Of(*object);
  rect.SetAnchorMin({0.f, 0.f});
  rect.SetAnchorMax({1.f, 1.f});
  rect.SetOffsetMin({left, 0.f});
  rect.SetOffsetMax({0.f, 0.f});
  return object->transform();
}

namespace {
template <class T>
T* Stretched(Transform& parent, std::string_view name) {
  return StretchedChild(parent, name).gameObject().AddComponent<T>();
}

// The row's own rectangle, across the column.
Transform& RowBox(Row& row, std::string_view name) {
  Object* object = Object::Create(name);
  object->transform().SetParent(&row.parent, false);
  RectTransform& rect = RectTransform::Of(*object);
  rect.SetAnchorMin(kTopLeft);
  rect.SetAnchorMax(kTopLeft);
  // With the pivot in the same corner as the anchor, row.top is the place of the row's upper edge.
  rect.SetPivot(kTopLeft);
  rect.SetSizeDelta({row.width, Row::kHeight});
  rect.SetAnchoredPosition({0.f, row.top});
  // Only after row.top has been used, so the next row lands below this one. This is why a Row is
  // passed by reference: a copy would put each row on the same spot.
  row.Next();
  return object->transform();
}

void Caption(Transform& box, std::string_view caption, float width) {
  Text* label = Label(box, caption, kLeft, {0.f, 0.f}, {width, Row::kHeight}, 17);
  label->alignment = TextAnchor::MiddleLeft;
}
}  // namespace

// The panel starts invisible through its alpha, but its object stays active, so components on it
// run unless the caller deactivates it, as Lan does.
CanvasGroup* Panel(Transform& parent, std::string_view name) {
  auto* group = Stretched<CanvasGroup>(parent, name);
  group->alpha = 0.f;
  return group;
}

Image* Box(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
  Image* box = PlaceUiChild<Image>(parent, name, anchor, position, size);
  box->color = color;
  return box;
}

// Each text object is named Label, so siblings can be told apart only by order. It is no raycast
// target, which lets the pointer reach the button or field behind it.
Text* Label(Transform& parent, std::string_view text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
  Text* label = PlaceUiChild<Text>(parent, "Label", anchor, position, size);
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->color = kInk;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  return label;
}

Button* TextButton(Transform& parent, std::string_view text, Vector2 anchor, Vector2 position, Vector2 size,
                   std::function<void()> onClick) {
  // The object's name comes from the caption: "JOIN" gives "JOIN Button". Callers whose caption is
  // empty or not unique set another name afterwards.
  Image* back = Box(parent, std::string(text) + " Button", anchor, position, size, kButton);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  // The limit is strict: a button 46 high gets size 24, one of exactly 44 gets 18.
  Label(back->transform(), text, kCentre, {0.f, 0.f}, size, size.y > 44.f ? 24 : 18);
  // An empty function must not be added, since calling it on a click would throw.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  return button;
}

InputField* Field(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                  std::string_view placeholder) {
  Image* back = Box(parent, name, anchor, position, size, kField);
  auto* field = back->gameObject().AddComponent<InputField>();
  // The text and the hint share one rectangle, 20 narrower and 4 lower than the field: a field of
  // 340 by 44 leaves 320 by 40.
  field->textComponent = Label(back->transform(), "", kCentre, {0.f, 0.f}, size - Vector2(20.f, 4.f), 20);
  Text* hint = Label(back->transform(), placeholder, kCentre, {0.f, 0.f}, size - Vector2(20.f, 4.f), 18);
  hint->color = {0.6f, 0.6f, 0.55f, 1.f};
  field->placeholder = hint;
  return field;
}

// Nests the panel, the viewport and the content, and returns the innermost, to which cards are
// added. A caller that wants the panel itself climbs two parents, as the loadout editor does, so
// another level in between would break it.
Transform& ScrollingCards(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
                          Vector2 cellSize, int columns) {
  Image* panel = Box(parent, name, anchor, position, size, kPanel);
  Image* viewport =
      Box(panel->transform(), "Viewport", kCentre, {0.f, 0.f}, size - Vector2(16.f, 16.f), {0.f, 0.f, 0.f, 0.f});
  // Cuts off cards that are scrolled beyond the viewport, which is 8 smaller than the panel on
  // each side.
  viewport->gameObject().AddComponent<RectMask2D>();
  Object* content = Object::Create("Content");
  content->transform().SetParent(&viewport->transform(), false);
  RectTransform& rect = RectTransform::Of(*content);
  // Spans the viewport's width and hangs from its top edge. With the pivot at the top the content
  // grows downwards as the grid fits its height to the cards, so the first row stays in place.
  rect.SetAnchorMin({0.f, 1.f});
  rect.SetAnchorMax({1.f, 1.f});
  rect.SetPivot({0.5f, 1.f});
  rect.SetSizeDelta({0.f, 0.f});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = cellSize;
  grid->spacing = {8.f, 8.f};
  grid->columns = columns;
  grid->fitHeight = true;
  auto* scroll = viewport->gameObject().AddComponent<ScrollRect>();
  scroll->content = &rect;
  scroll->horizontal = false;
  scroll->scrollSensitivity = 30.f;
  return content->transform();
}

Slider* SliderRow(Row& row, std::string_view caption, float min, float max, bool wholeNumbers) {
  Transform& box = RowBox(row, caption);
  const float captionWidth = row.width * 0.42f;
  Caption(box, caption, captionWidth);
  // The 94 leaves room for the value text of 84 and a gap of 10. A row of 360 splits into 151.2
  // for the caption, 114.8 for the track and the rest for the value.
  const float trackWidth = row.width - captionWidth - 94.f;
  // The whole row height catches the pointer; the track drawn is a thin bar along it.
  Image* area = Box(box, "Slider", kLeft, {captionWidth, 0.f}, {trackWidth, 26.f}, {0.f, 0.f, 0.f, 0.f});
  auto* slider = area->gameObject().AddComponent<Slider>();
  slider->gameObject().AddComponent<NoDragThresholdClass>();
  Image* track = Box(area->transform(), "Background", kCentre, {0.f, 0.f}, {trackWidth, 8.f}, kTrack);
  slider->targetGraphic = track;
  Image* fill = Stretched<Image>(StretchedChild(track->transform(), "Fill Area"), "Fill");
  fill->color = kFill;
  fill->raycastTarget = false;
  Transform& slide = StretchedChild(area->transform(), "Handle Slide Area");
  // The height of -6 is relative: once the slider stretches the handle over the height of its
  // area, it is 6 less than the area's 26, so 20.
  Image* handle = PlaceUiChild<Image>(slide, "Handle", kCentre, {0.f, 0.f}, {14.f, -6.f});
  handle->color = kInk;
  slider->fillRect = &fill->rectTransform();
  slider->handleRect = &handle->rectTransform();
  slider->SetMinValue(min);
  slider->SetMaxValue(max);
  slider->wholeNumbers = wholeNumbers;
  Text* value = Label(box, "", {1.f, 0.5f}, {0.f, 0.f}, {84.f, Row::kHeight}, 16);
  value->alignment = TextAnchor::MiddleRight;
  // Added to the row's box, the slider's direct parent, because StatOf looks exactly there.
  auto* stat = box.gameObject().AddComponent<GetSliderStat>();
  stat->_slider = slider;
  stat->_stat = value;
  return slider;
}

// Looks one level up and no further. The result is null for a slider without a parent or with a
// parent that carries no display.
GetSliderStat* StatOf(const Slider& slider) {
  Transform* box = slider.transform().parent();
  return box ? box->gameObject().GetComponent<GetSliderStat>() : nullptr;
}

Toggle* ToggleRow(Row& row, std::string_view caption, bool on) {
  Transform& box = RowBox(row, caption);
  Caption(box, caption, row.width - 40.f);
  Image* back = Box(box, "Toggle", {1.f, 0.5f}, {-4.f, 0.f}, {26.f, 26.f}, kField);
  auto* toggle = back->gameObject().AddComponent<Toggle>();
  toggle->targetGraphic = back;
  Image* mark = Box(back->transform(), "Checkmark", kCentre, {0.f, 0.f}, {16.f, 16.f}, kFill);
  mark->raycastTarget = false;
  toggle->graphic = mark;
  // Comes after graphic is set, so the checkmark is there to follow the state, and does not
  // notify.
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

// Both arrows call the same function, the left one with the step negated. Each listener holds its
// own copy, so the function may be called long after this returns and must not refer to the
// caller's locals.
Text* StepperRow(Row& row, std::string_view caption, int stepSize, std::function<void(int)> step) {
  Transform& box = RowBox(row, caption);
  const float captionWidth = row.width * 0.42f;
  Caption(box, caption, captionWidth);
  // Each arrow takes 30 and a gap of 4. A row of 420 gives 176.4 to the caption and 420 - 176.4 -
  // 68 = 175.6 to the value.
  const float valueWidth = row.width - captionWidth - 2.f * 34.f;
  TextButton(box, "<", kLeft, {captionWidth, 0.f}, {30.f, 28.f}, [step, stepSize] { step(-stepSize); })
      ->gameObject()
      .name = std::string(caption) + " Down";
  Text* value = Label(box, "", kLeft, {captionWidth + 34.f, 0.f}, {valueWidth, Row::kHeight}, 17);
  TextButton(box, ">", {1.f, 0.5f}, {0.f, 0.f}, {30.f, 28.f}, [step, stepSize] { step(stepSize); })
      ->gameObject()
      .name = std::string(caption) + " Up";
  return value;
}

// Takes a full row of the same height as a control, so a heading moves all that follows in its
// column down by one place.
void Heading(Row& row, std::string_view caption) {
  Transform& box = RowBox(row, caption);
  Text* label = Label(box, caption, kLeft, {0.f, 0.f}, {row.width, Row::kHeight}, 20);
  label->alignment = TextAnchor::MiddleLeft;
  label->color = kDim;
  label->fontStyle = FontStyle::Bold;
}
}  // namespace MenuWidgets
