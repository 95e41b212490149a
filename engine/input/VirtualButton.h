#pragma once
#include <string>

#include "engine/core/Component.h"

// An on-screen button's state under its virtual button name. The touch control presses and
// releases it; disabling it lets go, so a hidden button never stays held.
class VirtualButton : public Component {
 public:
  std::string buttonName = "Fire";

  void Press();
  void Release();
  bool pressed() const { return pressed_; }

  void OnDisable() override { Release(); }

 private:
  bool pressed_ = false;
};
