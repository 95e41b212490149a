#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

class Toggle;

// Toggles of which at most one is on; unless switching off is allowed, clicking the one
// that is on leaves it on.
class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

  // For Toggle.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(const Toggle& toggle);
  void NotifyToggleOn(const Toggle& toggle, bool sendCallback);

 private:
  std::vector<Ref<Toggle>> toggles_;
};
