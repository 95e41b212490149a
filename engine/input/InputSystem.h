#pragma once
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

// A peer's input: the state its source reported, latched once a frame so that "went down
// this frame" and "went up this frame" hold for the whole frame, plus the virtual axes and
// buttons of the on-screen controls. Read it through Input and VirtualInput.
class InputSystem : public EngineSystem {
 public:
  InputSystem();
  static InputSystem& Current();

  void SetSource(std::unique_ptr<InputSource> source);
  InputSource* source() const { return source_.get(); }

  // Reports from the source, valid inside Pump. A key (or mouse button) that goes down and
  // up within one frame reads as down and up that frame and not held.
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void MouseButtonDown(int button) { KeyDown(MouseButtonKey(button)); }
  void MouseButtonUp(int button) { KeyUp(MouseButtonKey(button)); }
  // The pointer's new position and its movement; in relative mode the position may stay
  // while the movement does not.
  void MouseMoved(Vector2 position, Vector2 delta);
  void Scrolled(Vector2 delta);
  // Typed characters as UTF-8; "\b" is a backspace and "\n" the return key.
  void TextEntered(std::string_view text);
  void TouchDown(int fingerId, Vector2 position);
  void TouchMoved(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  void TouchCanceled(int fingerId);

  void OnInput() override;

  // Latched state, for the facades.
  bool KeyHeld(KeyCode key) const { return held_[Index(key)]; }
  bool KeyWentDown(KeyCode key) const { return down_[Index(key)]; }
  bool KeyWentUp(KeyCode key) const { return up_[Index(key)]; }
  bool AnyKeyHeld() const { return held_.any(); }
  bool AnyKeyWentDown() const { return down_.any(); }
  Vector3 mousePosition() const { return {mousePosition_.x, mousePosition_.y, 0.f}; }
  Vector2 mouseDelta() const { return mouseDelta_; }
  Vector2 mouseScrollDelta() const { return scrollDelta_; }
  const std::string& inputString() const { return inputString_; }
  const std::vector<Touch>& touches() const { return touches_; }
  // The keyboard's "Horizontal" (A/D and the arrows) and "Vertical" (W/S and the arrows)
  // axes: smoothed, and raw -1, 0 or 1.
  float KeyboardAxis(bool vertical) const { return vertical ? vertical_ : horizontal_; }
  float KeyboardAxisRaw(bool vertical) const;
  Gyroscope gyro;
  bool multiTouchEnabled = true;
  // The first touch also acts as the primary mouse button and moves the pointer.
  bool simulateMouseWithTouches = true;

  // The frame in which a change made now counts as "down" or "up": this one during the input
  // phase (sources pumping, touch controls handling pointers), else the next, so that no
  // Update sees a press before the frame it belongs to.
  int64_t EventFrame() const;
  // Set while the input phase runs; the UI's pointer handling sets it around its own work.
  bool inInputPhase = false;

  // The on-screen controls' state (see VirtualInput).
  struct VirtualButtonState {
    int holders = 0;
    int64_t downFrame = -1;
    int64_t upFrame = -1;
  };
  std::unordered_map<std::string, float> virtualAxes;
  std::unordered_map<std::string, VirtualButtonState> virtualButtons;
  // Desktop keys that stand in for each virtual button.
  std::unordered_map<std::string, std::vector<KeyCode>> keyBindings;
  // Unknown key and axis names already logged, so a bad name logs once, not every frame.
  std::unordered_set<std::string> reportedNames;

 private:
  struct TouchRecord {
    Touch touch;
    bool beganThisFrame = false;
    // Ended in the frame it began: reported as ended on the next frame.
    bool endPending = false;
    bool cancelPending = false;
  };
  static size_t Index(KeyCode key) { return static_cast<size_t>(key); }
  void BeginFrame();
  void SimulateMouse();
  void UpdateKeyboardAxes();
  TouchRecord* FindTouch(int fingerId);

  std::unique_ptr<InputSource> source_;
  std::bitset<kKeyCodeCount> held_;
  std::bitset<kKeyCodeCount> down_;
  std::bitset<kKeyCodeCount> up_;
  Vector2 mousePosition_;
  Vector2 mouseDelta_;
  Vector2 scrollDelta_;
  std::string inputString_;
  std::vector<TouchRecord> records_;
  std::vector<Touch> touches_;
  // The finger that stands in for the primary mouse button, or -1.
  int mouseFinger_ = -1;
  float horizontal_ = 0.f;
  float vertical_ = 0.f;
};
