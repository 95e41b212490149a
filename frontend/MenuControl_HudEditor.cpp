// The HUD layout editor: the preview's buttons dragged with the pointer, kept on screen, and
// saved to, loaded from and reset to their places.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/HudLayout.h"
#include "frontend/MenuControl.h"

namespace {
// The primary pointer: the first touch, else the mouse's first button.
struct PrimaryPointer {
  bool down = false;
  bool held = false;
  bool up = false;
  Vector2 position;
};

// A cancelled touch counts as a release just as an ended one does, and on that frame held is
// false, so a drag cannot carry on after the system takes the finger away.
PrimaryPointer ReadPrimaryPointer() {
  if (Input::touchCount() > 0) {
    const Touch touch = Input::GetTouch(0);
    const bool ended = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    return {touch.phase == TouchPhase::Began, !ended, ended, touch.position};
  }
  return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0),
          Vector2(Input::mousePosition())};
}
}  // namespace

// Takes the places the buttons have when it is called, so it has to run before CustomHUDLoad if a
// reset is to return to the scene's layout. An empty reference still gets an entry, which keeps
// both lists in step for CustomHUDReset.
void MenuControl::RecordHudDefaults() {
  allButtonsDefaultPos.clear();
  for (const Ref<Object>& button : allButtons)
    allButtonsDefaultPos.push_back(button ? button->transform().localPosition() : Vector3::zero);
}

// The right and top edges are exclusive: on a screen 1920 wide a corner at x 1919.5 passes and one
// at 1920 fails.
bool MenuControl::OnScreen(const Object& button) const {
  for (const Vector2& corner : RectTransform::Of(const_cast<Object&>(button)).GetScreenCorners())
    if (corner.x < 0.f || corner.x >= static_cast<float>(Screen::width) || corner.y < 0.f ||
        corner.y >= static_cast<float>(Screen::height))
      return false;
  return true;
}

void MenuControl::DragHudButton() {
  if (currentMenu != HUD_EDITOR_PANEL) return;
  const PrimaryPointer pointer = ReadPrimaryPointer();
  if (pointer.down && hudRaycaster) {
    const std::vector<RaycastResult> hits = hudRaycaster->Raycast(pointer.position);
    Object* first = hits.empty() ? nullptr : hits.front().gameObject.get();
    // Only the front hit is looked at, so a button covered by another raycast target cannot be
    // picked up.
    if (first && std::find(allButtons.begin(), allButtons.end(), first) != allButtons.end()) {
      selectedButton = first;
      lastMousePosition = pointer.position;
    }
  }
  if (Object* button = selectedButton.get(); button && pointer.held) {
    Transform& place = button->transform();
    const Vector3 before = place.position();
    const Vector2 moved = pointer.position - lastMousePosition;
    place.SetPosition(before + Vector3(moved.x, moved.y, 0.f));
    // A move that would put any corner off screen is undone whole, on both axes, so the button
    // does not slide along the edge.
    if (!OnScreen(*button)) place.SetPosition(before);
    // Moves on even after a refused step, so each frame adds only that frame's travel.
    lastMousePosition = pointer.position;
  }
  if (pointer.up && selectedButton) {
    selectedButton.Reset();
    lastMousePosition = Vector2::zero;
  }
}

// Places are keyed by object name, not by index, so a layout outlives a change in the order of
// allButtons but not a renamed button.
void MenuControl::CustomHUDSave() {
  std::vector<HudLayout::Place> places;
  for (const Ref<Object>& button : allButtons)
    if (button) places.push_back({button->name, button->transform().localPosition()});
  GameSettings::CustomHUDData.Write(HudLayout::Write(places));
}

// Buttons the stored layout does not name stay where they are, and buttons that share a name all
// take its place.
void MenuControl::CustomHUDLoad() {
  if (!GameSettings::CustomHUDData.Stored()) return;
  for (const HudLayout::Place& place : HudLayout::Read(GameSettings::CustomHUDData.Read()))
    for (const Ref<Object>& button : allButtons)
      if (button && button->name == place.name) button->transform().SetLocalPosition(place.position);
}

void MenuControl::CustomHUDReset() {
  for (size_t i = 0; i < allButtons.size() && i < allButtonsDefaultPos.size(); ++i)
    if (Object* button = allButtons[i].get()) button->transform().SetLocalPosition(allButtonsDefaultPos[i]);
}

void MenuControl::CustomHUDSwap() {
  if (controlsHudCanvas.size() < 2 || !controlsHudCanvas[0] || !controlsHudCanvas[1]) return;
  Object& first = controlsHudCanvas[0]->gameObject();
  first.SetActive(!first.activeSelf());
  // activeSelf is read again after the switch above, so the second canvas becomes the opposite of
  // the first even if both started out active.
  controlsHudCanvas[1]->gameObject().SetActive(!first.activeSelf());
  if (Text* label = controlsHudTypeStat.get()) label->text = first.activeSelf() ? "VEHICLE" : "PLAYER";
}
