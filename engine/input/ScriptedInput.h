#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"

// An input source driven by a test: each call is queued and takes effect in the next frame's
// input phase, in the order made, as a device's events would.
class ScriptedInput : public InputSource {
 public:
  // Makes a scripted source the calling peer's input and returns it.
  static ScriptedInput& Install();

  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Down and up within one frame.
  void TapKey(KeyCode key);
  void PressMouseButton(int button);
  void ReleaseMouseButton(int button);
  void MoveMouseTo(Vector2 position);
  // Relative movement that leaves the pointer where it is, as a locked pointer reports.
  void MoveMouseBy(Vector2 delta);
  void Scroll(Vector2 delta);
  void Type(std::string text);

  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void TouchCancel(int fingerId);

  void SetGyroSupported(bool supported);
  void SetGyro(const GyroReading& reading);

  // The on-screen controls, as the touch controls would set them.
  void PressButton(std::string name);
  void ReleaseButton(std::string name);
  void SetAxis(std::string name, float value);

  void Pump(InputSystem& input) override;

 private:
  void Queue(std::function<void(InputSystem&)> event) { queue_.push_back(std::move(event)); }

  std::vector<std::function<void(InputSystem&)>> queue_;
  Vector2 mousePosition_;
};
