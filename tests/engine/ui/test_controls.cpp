/*
 * Drives the controls the way a player would: a test builds them on a canvas, scripts mouse, touch
 * or keyboard input, runs engine frames with Step, then checks both the control's state and what
 * its listeners recorded. Input is scripted before the frame that is to see it, so the order
 * within each test is input, step, check. The controls share an object with an Image, which gives
 * the pointer something to hit. Canvas units equal screen pixels here, since no canvas has a
 * scaler, so click points are plain offsets from kCentre.
 */
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"

namespace {
using ControlsTest = UIFixture;

// The slider is 200 wide, from -100 to 100 around the centre, so a pointer at x stands for (x +
// 100) / 200 of the maximum 10, rounded to a whole number.
TEST_F(ControlsTest, ASliderFollowsADragAndSettingWithoutNotifyStaysSilent) {
  Canvas* canvas = MakeCanvas("Menu");
  auto* slider = Make<Image>("FOVSlider", *canvas, Vector2::zero, {200, 20})->gameObject().AddComponent<Slider>();
  // With a zero size delta the fill's rect is exactly the span between its anchors, so moving the
  // right anchor is enough to show the value.
  Image* fill = Make<Image>("Fill", *slider, Vector2::zero, Vector2::zero);
  slider->fillRect = &fill->rectTransform();
  slider->SetMaxValue(10.f);
  slider->wholeNumbers = true;
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  // Pressed a quarter of the way along (2.5, rounded half to even), dragged at once.
  input.MoveMouseTo(kCentre + Vector2(-50, 0));
  input.PressMouseButton(0);
  Step();
  EXPECT_EQ(slider->value(), 2.f);
  // (95 + 100) / 200 of 10 is 9.75, which rounds to 10.
  input.MoveMouseTo(kCentre + Vector2(95, 0));
  Step();
  EXPECT_EQ(slider->value(), 10.f);
  // Far past the right end the value stays at the maximum. It was 10 already, so the heard list
  // does not grow.
  input.MoveMouseTo(kCentre + Vector2(400, 0));
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_EQ(heard, (std::vector<float>{2.f, 10.f}));
  EXPECT_EQ(fill->rectTransform().anchorMax(), Vector2(1, 1));

  // The silent setter still moves the fill: 3 of 10 puts the right anchor at 0.3.
  slider->SetValueWithoutNotify(3.f);
  EXPECT_EQ(slider->value(), 3.f);
  EXPECT_NEAR(fill->rectTransform().anchorMax().x, 0.3f, 1e-6f);
  // -4 is clamped to 0 and heard as 0. The next call sets the value it already has, so listeners
  // hear only one of the two.
  slider->SetValue(-4.f);
  slider->SetValue(0.f);
  EXPECT_EQ(heard, (std::vector<float>{2.f, 10.f, 0.f}));
  EXPECT_NEAR(fill->rectTransform().rect().width, 0.f, 1e-6f);
}

// A new toggle starts switched on, so the first click turns it off. The recorded list tells
// clicks, which notify, from the silent setter, which does not.
TEST_F(ControlsTest, AToggleFlipsWhenClickedAndTogglesOfAGroupExcludeEachOther) {
  Canvas* canvas = MakeCanvas("Menu");
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  auto makeToggle = [&](const std::string& name, Vector2 at) {
    auto* toggle = Make<Image>(name, *canvas, at, {40, 40})->gameObject().AddComponent<Toggle>();
    // The check mark covers the middle of the toggle, so a click there lands on the child and has
    // to reach the Toggle on its parent. On and off show as a tint alpha of 1 and 0, while the
    // object stays in place.
    toggle->graphic = Make<Image>(name + "_Check", *toggle, Vector2::zero, {20, 20});
    return toggle;
  };
  Toggle* crosshair = makeToggle("Crosshair", {-100, 0});
  std::vector<bool> heard;
  crosshair->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  Click(kCentre + Vector2(-100, 0));
  EXPECT_FALSE(crosshair->isOn());
  EXPECT_EQ(crosshair->graphic->tintColor.a, 0.f);
  crosshair->SetIsOnWithoutNotify(true);
  EXPECT_EQ(crosshair->graphic->tintColor.a, 1.f);
  EXPECT_EQ(heard, (std::vector<bool>{false}));

  Toggle* a = makeToggle("TeamMatch", {0, 100});
  Toggle* b = makeToggle("Conquest", {100, 100});
  // Both toggles start on. Switching this one off before it joins leaves the group with a single
  // member on, which the click then swaps.
  b->SetIsOnWithoutNotify(false);
  a->SetGroup(group);
  b->SetGroup(group);
  Click(kCentre + Vector2(100, 100));
  EXPECT_TRUE(b->isOn());
  EXPECT_FALSE(a->isOn());
  // Clicking the one that is on leaves it on.
  Click(kCentre + Vector2(100, 100));
  EXPECT_TRUE(b->isOn());
  // The same click that was just refused now turns off the last toggle that is on, leaving the
  // group with none.
  group->allowSwitchOff = true;
  Click(kCentre + Vector2(100, 100));
  EXPECT_FALSE(group->AnyTogglesOn());
}

// One field goes through two edits, the first ended by a newline and the second by a press
// elsewhere. Each must report its final text once.
TEST_F(ControlsTest, AnInputFieldTakesTypedTextWithinItsLimitsAndReportsTheEndOfTheEdit) {
  Canvas* canvas = MakeCanvas("HUD");
  auto* field = Make<Image>("InputField_Chat", *canvas, Vector2::zero, {300, 30})->gameObject().AddComponent<InputField>();
  field->textComponent = Make<Text>("Text", *field, Vector2::zero, {300, 30});
  field->placeholder = Make<Text>("Placeholder", *field, Vector2::zero, {300, 30});
  // The limit counts characters, not bytes: "hello wö" is 8 characters but 9 bytes in UTF-8, and
  // it still fits whole.
  field->characterLimit = 8;
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& text) { ended.push_back(text); });

  // Typed before the field has focus. Had it been taken, the text checked below would start with
  // it.
  input.Type("ignored");
  Click(kCentre);
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), &field->gameObject());
  input.Type("hello wörld!");
  Step();
  EXPECT_EQ(field->text(), "hello wö");
  EXPECT_EQ(field->textComponent->text, "hello wö");
  EXPECT_FALSE(field->placeholder->enabled());
  // Backspaces are handled in order with the typed letters: three of them cut "hello wö" to
  // "hello", then only "the" fits under the limit of 8.
  input.Type("\b\b\bthere");
  Step();
  EXPECT_EQ(field->text(), "hellothe");
  input.Type("\n");
  Step();
  EXPECT_EQ(ended, (std::vector<std::string>{"hellothe"}));
  EXPECT_FALSE(field->isFocused());

  // Typing again after a press, then pressing elsewhere, ends the edit too.
  field->contentType = InputField::ContentType::IntegerNumber;
  field->SetTextWithoutNotify("");
  EXPECT_TRUE(field->placeholder->enabled());
  Click(kCentre);
  // An integer field drops the letter, and drops the second minus because it is not at the start,
  // while the digits around them are kept.
  input.Type("-12a-3");
  Step();
  EXPECT_EQ(field->text(), "-123");
  Click(kCentre + Vector2(0, 300));
  EXPECT_EQ(ended, (std::vector<std::string>{"hellothe", "-123"}));
  EXPECT_EQ(EventSystem::current().currentSelectedGameObject(), nullptr);
}

// The viewport is 100 high and the content 300, so the content can travel 200. Its anchored y runs
// from 0 at the top, normalized position 1, to 200 at the bottom, position 0.
TEST_F(ControlsTest, AScrollRectMovesItsContentWithinBoundsAndADragOnARowIsNoClick) {
  Canvas* canvas = MakeCanvas("Menu");
  auto* list = Make<Image>("ServerList", *canvas, Vector2::zero, {200, 100})->gameObject().AddComponent<ScrollRect>();
  list->gameObject().AddComponent<RectMask2D>();
  list->horizontal = false;
  list->scrollSensitivity = 10.f;
  // Ten rows of 30, the first at the top.
  Object* content = Object::Create("Content");
  content->transform().SetParent(&list->transform(), false);
  RectTransform& rows = RectTransform::Of(*content);
  // Anchors and pivot on the top edge make the anchored y equal to the distance scrolled, which
  // the checks below read directly.
  rows.SetAnchorMin({0, 1});
  rows.SetAnchorMax({1, 1});
  rows.SetPivot({0.5f, 1});
  rows.SetSizeDelta({0, 300});
  rows.SetAnchoredPosition(Vector2::zero);
  list->content = &rows;
  int rowClicks = 0;
  auto* row = Make<Image>("Row", rows, {0, -15}, {200, 30})->gameObject().AddComponent<Button>();
  // Make anchors to the parent's centre. The row is anchored to the content's top edge instead, so
  // its position has to be given again, measured from there: 15 down is the middle of a row 30
  // high.
  row->rectTransform().SetAnchorMin({0.5f, 1});
  row->rectTransform().SetAnchorMax({0.5f, 1});
  row->rectTransform().SetAnchoredPosition({0, -15});
  row->onClick.AddListener([&] { ++rowClicks; });
  std::vector<Vector2> heard;
  list->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p); });

  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.f, 1e-5f);
  // The viewport's top is 50 above the centre and the row's middle 15 below that, hence 35.
  const Vector2 rowPoint = kCentre + Vector2(0, 35);
  input.MoveMouseTo(rowPoint);
  input.PressMouseButton(0);
  Step();
  input.MoveMouseTo(rowPoint + Vector2(0, 60));
  Step();
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_EQ(rowClicks, 0);
  EXPECT_NEAR(rows.anchoredPosition().y, 60.f, 1e-4f);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1.f - 60.f / 200.f, 1e-5f);
  ASSERT_FALSE(heard.empty());

  // Clamped at the bottom end however far it is dragged or wheeled.
  input.MoveMouseTo(kCentre);
  // The wheel asks for 50 * 10 = 500 units on top of the 60 already scrolled, far more than the
  // 200 available.
  input.Scroll({0, -50});
  Step();
  EXPECT_NEAR(rows.anchoredPosition().y, 200.f, 1e-4f);
  EXPECT_NEAR(list->verticalNormalizedPosition(), 0.f, 1e-5f);
  list->SetVerticalNormalizedPosition(1.f);
  EXPECT_NEAR(rows.anchoredPosition().y, 0.f, 1e-4f);
  // The first row is under the pointer again and clicks; scrolled out of the viewport it
  // would be masked.
  Click(rowPoint);
  EXPECT_EQ(rowClicks, 1);
  // The row's middle is now at 35 + 200 = 235, well above the viewport's top edge at 50, so the
  // mask keeps it from being hit.
  list->SetVerticalNormalizedPosition(0.f);
  EXPECT_TRUE(EventSystem::current().RaycastAll(kCentre + Vector2(0, 35 + 200)).empty());
}

TEST_F(ControlsTest, ADropdownOpensItsListAndAClickPicksAnOptionOrClosesIt) {
  Canvas* canvas = MakeCanvas("Menu");
  auto* region = Make<Image>("Region", *canvas, {0, 100}, {200, 30})->gameObject().AddComponent<Dropdown>();
  region->captionText = Make<Text>("Label", *region, Vector2::zero, {200, 30});
  // Value 0 is already selected when the options arrive, so the caption takes the first one
  // without a click.
  region->AddOptions({"Europe", "America", "Asia"});
  EXPECT_EQ(region->captionText->text, "Europe");
  std::vector<int> heard;
  region->onValueChanged.AddListener([&](int v) { heard.push_back(v); });

  Click(kCentre + Vector2(0, 100));
  ASSERT_TRUE(region->isExpanded());
  // Rows of 30 below the caption: the third one's centre is 75 below the caption's bottom.
  Click(kCentre + Vector2(0, 85 - 75));
  Step();
  EXPECT_FALSE(region->isExpanded());
  EXPECT_EQ(region->value(), 2);
  EXPECT_EQ(region->captionText->text, "Asia");
  EXPECT_EQ(heard, (std::vector<int>{2}));

  // Opens the list again and clicks far from it: the list closes, the value stays and listeners
  // hear nothing.
  Click(kCentre + Vector2(0, 100));
  Click(kCentre + Vector2(400, -300));
  Step();
  EXPECT_FALSE(region->isExpanded());
  // 7 is beyond the last index, 2, and the value stays in range. Index 0 then changes the caption,
  // again without notifying.
  region->SetValueWithoutNotify(7);
  EXPECT_EQ(region->value(), 2);
  region->SetValueWithoutNotify(0);
  EXPECT_EQ(region->captionText->text, "Europe");
  EXPECT_EQ(heard.size(), 1u);
}

// Finger 0 holds the stick while finger 1 holds the button, and neither may disturb the other.
// Code that reads the input sees both by name through VirtualInput.
TEST_F(ControlsTest, TheTouchJoystickTurnsADragIntoTheVirtualAxesWhileAnotherFingerHoldsAButton) {
  Canvas* canvas = MakeCanvas("HUD");
  auto* stick = Make<Image>("Joystick", *canvas, {-400, -200}, {200, 200})->gameObject().AddComponent<TouchJoystick>();
  stick->movementRange = 80.f;
  stick->handle = &Make<Image>("Handle", *stick, Vector2::zero, {60, 60})->rectTransform();
  auto* shoot = Make<Image>("Shoot", *canvas, {400, -200}, {120, 120})->gameObject().AddComponent<TouchButton>();
  VirtualButton& shootButton = shoot->button();
  shootButton.buttonName = std::string("Q");

  const Vector2 stickCentre = kCentre + Vector2(-400, -200);
  // The finger lands off the stick's centre on purpose. The handle later reads (40, 20), so the
  // offset is measured from the centre and not from the landing point, which would give (35, 15).
  input.TouchDown(0, stickCentre + Vector2(5, 5));
  Step();
  input.TouchMove(0, stickCentre + Vector2(40, 20));
  input.TouchDown(1, kCentre + Vector2(400, -200));
  Step();
  // Each axis is the offset divided by the movement range: 40 / 80 and 20 / 80.
  EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.5f, 1e-5f);
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.25f, 1e-5f);
  EXPECT_EQ(stick->handle->anchoredPosition(), Vector2(40, 20));
  EXPECT_TRUE(VirtualInput::GetButtonDown("Q"));
  // 200 up is outside the stick's image and beyond its range. The drag goes on, and the axis stops
  // at 1 instead of reaching 200 / 80 = 2.5.
  input.TouchMove(0, stickCentre + Vector2(0, 200));
  Step();
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 1.f, 1e-5f);
  EXPECT_TRUE(VirtualInput::GetButton("Q"));
  // The press was reported in the frame before, so now the button is only held.
  EXPECT_FALSE(VirtualInput::GetButtonDown("Q"));

  // Letting go recentres the handle and zeroes the axis. The button reports its release in this
  // frame.
  input.TouchUp(0, stickCentre + Vector2(0, 200));
  input.TouchUp(1, kCentre + Vector2(400, -200));
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.f);
  EXPECT_EQ(stick->handle->anchoredPosition(), Vector2::zero);
  EXPECT_TRUE(VirtualInput::GetButtonUp("Q"));
  EXPECT_FALSE(VirtualInput::GetButton("Q"));
}
}  // namespace
