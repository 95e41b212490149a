/*
 * Keeps the member toggles and switches the others off when one reports that it is on. Turning a
 * toggle off through Set does not call back into the group, so this cannot recurse by itself.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const auto& t : toggles_)
    if (t && t->isOn()) on.push_back(t.get());
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  // Walks a copy, since a listener may add or remove members during the loop.
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* toggle = t.get()) toggle->Set(false, sendCallback);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  // Removing it first keeps a toggle from being listed twice.
  UnregisterToggle(toggle);
  toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(const Toggle& toggle) {
  // Also sweeps out references whose toggle is gone.
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(const Toggle& toggle, bool sendCallback) {
  for (const auto& t : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* other = t.get(); other && other != &toggle && other->isOn()) other->Set(false, sendCallback);
}
