/*
 * Holds an on/off state, shows it through the mark's alpha and keeps the toggle's group informed.
 * Clicks and the public setters meet in Set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  group_ = group;
  if (group) {
    group->RegisterToggle(*this);
    // Joining while on turns the other members off, with their listeners told.
    if (isOn_) group->NotifyToggleOn(*this, true);
  }
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) {
    UpdateMark();
    return;
  }
  // Stored before the group is told, so the others go off, and their listeners run, before this
  // toggle's own.
  isOn_ = on;
  if (ToggleGroup* g = group_.get(); g && on) g->NotifyToggleOn(*this, notify);
  UpdateMark();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::UpdateMark() {
  if (Graphic* mark = graphic.get()) mark->tintColor.a = isOn_ ? 1.f : 0.f;
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  const ToggleGroup* g = group_.get();
  if (isOn_ && g && !g->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() { UpdateMark(); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
}
