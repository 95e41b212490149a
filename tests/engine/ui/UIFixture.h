#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

// A peer with a 1280 x 720 screen, scripted input and helpers to lay out UI in pixels.
class UIFixture : public ::testing::Test {
 protected:
  UIFixture() {
    Screen::width = 1280;
    Screen::height = 720;
  }

  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* canvas = Object::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  // An object under `parent`, anchored at the parent's centre, its centre at `center`
  // (relative to the parent's centre) with the given size.
  template <class T>
  T* Make(const std::string& name, Component& parent, Vector2 center, Vector2 size) {
    Object* object = Object::Create(name);
    object->transform().SetParent(&parent.transform(), false);
    RectTransform& rect = RectTransform::Of(*object);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    return object->AddComponent<T>();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f);
  }
  // A mouse click at a screen point, pressed in one frame and released in the next.
  void Click(Vector2 point) {
    input.MoveMouseTo(point);
    input.PressMouseButton(0);
    Step();
    input.ReleaseMouseButton(0);
    Step();
  }

  Engine engine;
  ScriptedInput& input = ScriptedInput::Install();
};

// Screen centre: canvas coordinates (0, 0) at scale 1.
inline constexpr Vector2 kCentre{640.f, 360.f};
