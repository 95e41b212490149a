// The HUD layout editor: a preview of the match HUD whose touch buttons the player drags to
// new places, the two control layouts, and the opacity of the HUD and its controls.
#include <span>

#include "content/HudControls.h"
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kControl{0.85f, 0.85f, 0.8f, 0.35f};

// Positions are offsets from the preview's centre, and each control is a square of its size. Every
// button also joins the controller's allButtons, with the soldier's first because that group is
// built first; reordering the groups or their controls shifts the indices in that list.
CanvasGroup* ControlsGroup(Transform& preview, std::string_view name, std::span<const HudControl> controls,
                           MenuControl& menu) {
  auto* group = StretchedChild(preview, name).gameObject().AddComponent<CanvasGroup>();
  for (const HudControl& control : controls) {
    Image* button =
        Box(group->transform(), control.name, kCentre, control.position, {control.size, control.size}, kControl);
    Label(button->transform(), control.label, kCentre, {0.f, 0.f}, {control.size, control.size}, 16);
    menu.allButtons.emplace_back(&button->gameObject());
  }
  return group;
}

void Toolbar(Transform& panel, MenuControl& menu) {
  Image* bar = Box(panel, "HUD Toolbar", {0.5f, 1.f}, {0.f, -10.f}, {1000.f, 120.f}, kPanel);
  Transform& inBar = bar->transform();
  MenuPanels::BackButton(inBar, menu);
  const struct {
    const char* text;
    void (MenuControl::*action)();
  } actions[] = {{"SAVE", &MenuControl::CustomHUDSave},
                 {"LOAD", &MenuControl::CustomHUDLoad},
                 {"RESET", &MenuControl::CustomHUDReset}};
  // Each step is a button's 130 plus a gap of 12, so the three stand at 200, 342 and 484, and the
  // swap button follows at 626.
  float x = 200.f;
  for (const auto& entry : actions) {
    // The action is copied out because `actions` is gone by the time a button is pressed; a
    // reference to the entry would dangle.
    const auto action = entry.action;
    TextButton(inBar, entry.text, {0.f, 1.f}, {x, -30.f}, {130.f, 44.f}, [&menu, action] { (menu.*action)(); });
    x += 142.f;
  }
  Button* swap = TextButton(inBar, "SWAP", {0.f, 1.f}, {x, -30.f}, {160.f, 44.f}, [&menu] { menu.CustomHUDSwap(); });
  Text* swapLabel = swap->GetComponentInChildren<Text>();
  // The caption starts as VEHICLE while the soldier's controls are the ones on view, so it names
  // the other layout. Change the two starting states together.
  swapLabel->text = "VEHICLE";
  menu.controlsHudTypeStat = swapLabel;

  // Both rows lie at the same height, and only the 16 and 500 given to their holders keep them
  // apart: that leaves 484 for a row of 460.
  Row opacity{StretchedChild(inBar, "Opacity", 16.f), 460.f, -76.f};
  Row controls{StretchedChild(inBar, "Controls Opacity", 500.f), 460.f, -76.f};
  menu.hudOpacity = SliderRow(opacity, "HUD OPACITY", 0.f, 100.f, true);
  menu.hudControlsOpacity = SliderRow(controls, "CONTROLS OPACITY", 0.f, 100.f, true);
  // Setting the values without notice keeps the building of the panel from counting as a change by
  // the player. The scale is 0 to 100, not the 0 to 1 of a canvas group's alpha.
  menu.hudOpacity->SetValueWithoutNotify(100.f);
  menu.hudControlsOpacity->SetValueWithoutNotify(100.f);
}
}  // namespace

CanvasGroup* MenuPanels::HudEditor(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "HudEditor");
  // The preview is a canvas of its own, so that a press is cast against its buttons alone.
  Transform& preview = StretchedChild(panel->transform(), "HUD Preview");
  preview.gameObject().AddComponent<Canvas>();
  menu.hudRaycaster = preview.gameObject().AddComponent<GraphicRaycaster>();
  menu.menuHudCanvas = preview.gameObject().AddComponent<CanvasGroup>();

  // The joystick has a group of its own and is not entered in allButtons. Its ring and knob also
  // ignore raycasts, so a press there reaches whatever lies beneath.
  auto* joystick = StretchedChild(preview, "Joystick").gameObject().AddComponent<CanvasGroup>();
  const Vector2 ring{HudControls::kJoystickSize, HudControls::kJoystickSize};
  Image* pad = Box(joystick->transform(), "Joystick Ring", kCentre, HudControls::kJoystickPosition, ring, kControl);
  pad->raycastTarget = false;
  Box(pad->transform(), "Joystick Knob", kCentre, {0.f, 0.f}, ring * 0.4f, kControl)->raycastTarget = false;
  menu.joystickCanvas = joystick;

  // The order sets the indices in controlsHudCanvas: the soldier's controls are 0 and the
  // vehicle's are 1.
  menu.controlsHudCanvas.emplace_back(ControlsGroup(preview, "Soldier Controls", HudControls::Soldier(), menu));
  CanvasGroup* vehicle = ControlsGroup(preview, "Vehicle Controls", HudControls::Vehicle(), menu);
  // Only the group is hidden, so that the two layouts do not overlap at the start; its buttons are
  // already in allButtons.
  vehicle->gameObject().SetActive(false);
  menu.controlsHudCanvas.emplace_back(vehicle);

  // The toolbar goes on the panel and not in the preview, so the preview's raycaster does not hit
  // its buttons and fading the preview's group leaves it visible. Being added last, it is drawn
  // over the preview.
  Toolbar(panel->transform(), menu);
  return panel;
}
