/*
 * Rebuilds an immediate-mode GUI on each render: OnRender empties frame_ and runs the drawers,
 * whose GUILayout calls append elements to the open area. open_ is that area's index in frame_, or
 * -1 for none. Toggles have no identity but their order of call, which is how a recorded click
 * finds its toggle at the next render.
 */
#include "engine/ui/GUILayout.h"

#include <algorithm>

#include "engine/core/Screen.h"

GuiSystem& GuiSystem::Current() { return Engine::Current().System<GuiSystem>(); }

GuiSystem* GuiSystem::Find() { return Engine::HasCurrent() ? Engine::Current().FindSystem<GuiSystem>() : nullptr; }

int GuiSystem::AddDrawer(Drawer drawer) {
  // Ids only count up, so a stale id does not remove a drawer added later.
  const int id = nextId_++;
  drawers_.emplace_back(id, std::move(drawer));
  return id;
}

void GuiSystem::RemoveDrawer(int id) {
  std::erase_if(drawers_, [id](const auto& entry) { return entry.first == id; });
}

void GuiSystem::OnRender() {
  frame_.clear();
  toggles_ = 0;
  // Takes the clicks gathered since the last render, so each counts for one frame. The clear that
  // follows makes the moved-from list surely empty.
  clickedNow_ = std::move(clicked_);
  clicked_.clear();
  // A drawer may remove drawers while it runs; one removed meanwhile is skipped.
  const std::vector<std::pair<int, Drawer>> drawers = drawers_;
  // Loops over the copy, so a drawer added during the loop first runs at the next render.
  for (const auto& [id, drawer] : drawers) {
    if (std::none_of(drawers_.begin(), drawers_.end(), [id](const auto& entry) { return entry.first == id; }))
      continue;
    // Keeps an area that one drawer left open from taking the next drawer's elements.
    open_ = -1;
    drawer();
  }
  open_ = -1;
  clickedNow_.clear();
}

GuiArea& GuiSystem::OpenArea() {
  // Elements placed outside any BeginArea get an area that covers the screen, shared until another
  // area opens or this one is closed.
  if (open_ < 0) {
    frame_.push_back(GuiArea{Rect(0.f, 0.f, static_cast<float>(Screen::width), static_cast<float>(Screen::height))});
    open_ = static_cast<int>(frame_.size()) - 1;
  }
  return frame_[static_cast<size_t>(open_)];
}

void GUILayout::BeginArea(const Rect& rect, int fontSize) {
  GuiSystem& gui = GuiSystem::Current();
  gui.frame_.push_back(GuiArea{rect, fontSize});
  gui.open_ = static_cast<int>(gui.frame_.size()) - 1;
}

// Areas do not nest: ending an inner one does not return to the outer one, and the next element
// starts a new full-screen area.
void GUILayout::EndArea() { GuiSystem::Current().open_ = -1; }

void GUILayout::Space(float pixels) {
  GuiSystem::Current().OpenArea().elements.push_back({.kind = GuiElement::Kind::space, .pixels = pixels});
}

void GUILayout::Label(std::string_view text) {
  GuiSystem::Current().OpenArea().elements.push_back({.kind = GuiElement::Kind::label, .text = std::string(text)});
}

void GUILayout::Box(std::string_view text) {
  GuiSystem::Current().OpenArea().elements.push_back({.kind = GuiElement::Kind::box, .text = std::string(text)});
}

bool GUILayout::Toggle(bool value, std::string_view text) {
  GuiSystem& gui = GuiSystem::Current();
  // The count runs across all drawers of the frame, so index 2 is the third toggle drawn. A click
  // reaches the right toggle only if the toggles before it are the same as when it was recorded.
  const int index = gui.toggles_++;
  if (std::find(gui.clickedNow_.begin(), gui.clickedNow_.end(), index) != gui.clickedNow_.end()) value = !value;
  gui.OpenArea().elements.push_back({.kind = GuiElement::Kind::toggle, .text = std::string(text), .value = value});
  // The caller has to keep the returned value and pass it in next time, since the click that
  // flipped it is gone after this frame.
  return value;
}
