/*
 * Checks which control receives a pointer event when several overlap, and when a press and release
 * count as a click. Buttons built by the fixture add their names to one shared list as they are
 * clicked, so the list shows both who answered and in what order. RaycastAll is asked at the same
 * points to see what the event system finds there, apart from whether it reacts.
 */
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace {
// GoogleTest builds a new fixture object for each test, so the click list starts empty every time.
class EventsTest : public UIFixture {
 protected:
  // The listener copies the name, because the parameter is a reference that may be gone when a
  // click comes. It also keeps a pointer to the fixture, which has to outlive the clicks.
  Button* MakeButton(const std::string& name, Component& parent, Vector2 center, Vector2 size) {
    auto* image = Make<Image>(name, parent, center, size);
    auto* button = image->gameObject().AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  std::vector<std::string> clicks;
};

// Three rules in turn: a higher sorting order wins between canvases, a child wins over its parent,
// and a later sibling wins over an earlier one.
TEST_F(EventsTest, AClickGoesToTheTopmostControlUnderThePointer) {
  Canvas* back = MakeCanvas("Back", 0);
  Canvas* front = MakeCanvas("Front", 3);
  // Created before the button it covers, so the canvas order decides here and not the order of
  // creation.
  MakeButton("Front", *front, {-300, 0}, {100, 100});
  MakeButton("Back", *back, {-300, 0}, {100, 100});
  Button* parent = MakeButton("Parent", *back, {0, 0}, {200, 200});
  MakeButton("Child", *parent, {50, 0}, {100, 100});
  MakeButton("First", *back, {300, 0}, {100, 100});
  MakeButton("Second", *back, {300, 0}, {100, 100});
  // A label over a button that does not catch the pointer lets the button have it.
  Image* label = Make<Image>("Label", *back, {300, 0}, {100, 100});
  label->raycastTarget = false;

  Click(kCentre + Vector2(-300, 0));
  Click(kCentre + Vector2(50, 0));
  // The child spans x from 0 to 100 and the parent from -100 to 100, so at -50 only the parent is
  // left.
  Click(kCentre + Vector2(-50, 0));
  Click(kCentre + Vector2(300, 0));
  // Nothing lies here: the parent reaches only 100 up. The list must not grow.
  Click(kCentre + Vector2(0, 300));
  EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Child", "Parent", "Second"}));

  // Hits come topmost first, with the larger depth in front.
  const auto hits = EventSystem::current().RaycastAll(kCentre + Vector2(50, 0));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject->name, "Child");
  EXPECT_EQ(hits[1].gameObject->name, "Parent");
  EXPECT_GT(hits[0].depth, hits[1].depth);
  // A raycaster asked directly reports only its own canvas, so the button on the front canvas at
  // the same point is not counted.
  EXPECT_EQ(back->gameObject().AddComponent<GraphicRaycaster>()->Raycast(kCentre + Vector2(-300, 0)).size(), 1u);

  // A press dragged off before release clicks nothing.
  input.MoveMouseTo(kCentre + Vector2(300, 0));
  input.PressMouseButton(0);
  Step();
  input.MoveMouseTo(kCentre + Vector2(0, 300));
  input.ReleaseMouseButton(0);
  Step();
  EXPECT_EQ(clicks.size(), 4u);
}

// Takes one group through combinations of alpha, interactable and blocksRaycasts, to show that
// each has its own effect on the shoot button and on the marker beneath it.
TEST_F(EventsTest, ACanvasGroupFadedOutAndLettingThePointerThroughHidesItsChildrenFromTheEventSystem) {
  Canvas* world = MakeCanvas("Canvas_Screen", 0);
  Canvas* hud = MakeCanvas("HUD", 1);
  MakeButton("Marker", *world, Vector2::zero, {100, 100});
  Object* controls = Object::Create("HUD_Controls");
  controls->transform().SetParent(&hud->transform(), false);
  // Gives the plain object a RectTransform, which the GetComponent call below relies on.
  RectTransform::Of(*controls);
  auto* group = controls->AddComponent<CanvasGroup>();
  Button* shoot = MakeButton("Shoot", *controls->GetComponent<RectTransform>(), Vector2::zero, {100, 100});

  Click(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Shoot"}));

  // Hidden the way the HUD hides a control set: transparent, not interactive, not catching
  // touches. The touch reaches what lies beneath.
  group->alpha = 0.f;
  group->interactable = false;
  group->blocksRaycasts = false;
  Click(kCentre);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Shoot", "Marker"}));
  ASSERT_EQ(EventSystem::current().RaycastAll(kCentre).size(), 1u);
  EXPECT_EQ(EventSystem::current().RaycastAll(kCentre)[0].gameObject->name, "Marker");
  EXPECT_FALSE(shoot->IsInteractable());

  // Alpha alone only changes the look: invisible controls still answer.
  group->interactable = true;
  group->blocksRaycasts = true;
  Click(kCentre);
  EXPECT_EQ(clicks.back(), "Shoot");
  // Alpha 0 takes the button out of the draw list, though it has just answered a click.
  for (const UIDrawItem& item : UISystem::Current().DrawList()) EXPECT_NE(item.graphic->name(), "Shoot");

  // Not interactive but still catching: the touch stops there and nothing answers.
  group->alpha = 1.f;
  group->interactable = false;
  Click(kCentre);
  // Still three: neither the button nor the marker beneath it answered.
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject());

  // A group that ignores its parents answers for itself.
  auto* inner = shoot->gameObject().AddComponent<CanvasGroup>();
  inner->ignoreParentGroups = true;
  Click(kCentre);
  EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(EventsTest, EachFingerIsItsOwnPointerAndATapClicks) {
  Canvas* canvas = MakeCanvas("HUD");
  MakeButton("Left", *canvas, {-300, 0}, {100, 100});
  MakeButton("Right", *canvas, {300, 0}, {100, 100});
  input.TouchDown(0, kCentre + Vector2(-300, 0));
  Step();
  // Both ends of the tap are scripted before any frame runs, and still have to arrive as a press
  // and then a release.
  input.TouchDown(1, kCentre + Vector2(300, 0));
  input.TouchUp(1, kCentre + Vector2(300, 0));
  Step(3);  // began, ended, gone
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right"}));
  // Finger 0 is still held over its button, while the lifted finger no longer counts as over
  // anything.
  EXPECT_TRUE(EventSystem::current().IsPointerOverGameObject(0));
  EXPECT_FALSE(EventSystem::current().IsPointerOverGameObject(1));
  input.TouchUp(0, kCentre + Vector2(-300, 0));
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Right", "Left"}));
}
}  // namespace
