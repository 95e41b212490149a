#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

// The calling peer's keyboard, mouse, touches and gyroscope as latched at the start of the
// frame. "Down" and "up" hold for the whole frame in which the change happened.
struct Input {
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // By name ("space", "left shift", "a"); an unknown name is logged once and reads as not
  // pressed.
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);

  // 0 is the primary button, 1 the secondary, 2 the middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels from the bottom left; z is 0.
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();

  // "Horizontal" and "Vertical" from the keyboard (smoothed), "Mouse X" and "Mouse Y" from the
  // pointer's movement this frame, "Mouse ScrollWheel" from the wheel. An unknown name is
  // logged once and reads 0.
  static float GetAxis(std::string_view axisName);
  // Without smoothing: the keyboard axes read -1, 0 or 1.
  static float GetAxisRaw(std::string_view axisName);

  static int touchCount();
  // A copy of touch i of this frame; an index out of range gives a default touch.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  static Gyroscope& gyro();

  static bool anyKey();
  static bool anyKeyDown();
  // Characters typed this frame: "\b" for a backspace, "\n" for the return key.
  static const std::string& inputString();
};
