#pragma once
#include "engine/core/Engine.h"

class DesktopPlatform;

// Shows each frame of a desktop peer. Made after the render and UI systems, so that its
// render phase runs once theirs is done.
class DesktopPresenter : public EngineSystem {
 public:
  DesktopPlatform* platform = nullptr;
  void OnRender() override;
};
