/*
 * Answers game code's input queries by forwarding them to the current InputSystem, keeping no
 * state of its own. Key names and mouse button numbers are first turned into key codes, so all
 * three ways of asking end at the same held, down and up bits. Axis names are matched to the
 * keyboard axes or to this frame's pointer and wheel movement. A key or axis name that matches
 * nothing goes through one reporting helper and reads as false or 0.
 */
#include "engine/input/Input.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"

namespace {
// Pointer movement in pixels reads as axis units at this rate.
constexpr float kMouseAxisSensitivity = 0.1f;

// The insert succeeds only for a new entry, so the set both remembers and decides. The kind is
// part of the entry: "key:Fire" and "axis:Fire" each get one log line.
void ReportOnce(std::string_view kind, std::string_view name) {
  if (InputSystem::Current().reportedNames.insert(std::string(kind) + ":" + std::string(name)).second)
    Log::Error("[Input] no " + std::string(kind) + " named \"" + std::string(name) + "\"");
}

std::optional<KeyCode> Named(std::string_view name) {
  const std::optional<KeyCode> key = KeyCodeFromName(name);
  if (!key) ReportOnce("key", name);
  return key;
}

// Names must match exactly, case included, unlike key names. `raw` affects only the two keyboard
// axes; the pointer axes are not limited to -1..1, so 20 pixels of movement read as 2.
std::optional<float> Axis(std::string_view axisName, bool raw) {
  const InputSystem& input = InputSystem::Current();
  if (axisName == "Horizontal") return raw ? input.KeyboardAxisRaw(false) : input.KeyboardAxis(false);
  if (axisName == "Vertical") return raw ? input.KeyboardAxisRaw(true) : input.KeyboardAxis(true);
  if (axisName == "Mouse X") return input.mouseDelta().x * kMouseAxisSensitivity;
  if (axisName == "Mouse Y") return input.mouseDelta().y * kMouseAxisSensitivity;
  if (axisName == "Mouse ScrollWheel") return input.mouseScrollDelta().y * kMouseAxisSensitivity;
  return std::nullopt;
}

float AxisOrLog(std::string_view axisName, bool raw) {
  const std::optional<float> value = Axis(axisName, raw);
  if (!value) ReportOnce("axis", axisName);
  return value.value_or(0.f);
}
}  // namespace

bool Input::GetKey(KeyCode key) { return InputSystem::Current().KeyHeld(key); }
bool Input::GetKeyDown(KeyCode key) { return InputSystem::Current().KeyWentDown(key); }
bool Input::GetKeyUp(KeyCode key) { return InputSystem::Current().KeyWentUp(key); }

bool Input::GetKey(std::string_view name) {
  const auto key = Named(name);
  // An unknown name stops here as false, before the empty optional could be dereferenced.
  return key && GetKey(*key);
}
bool Input::GetKeyDown(std::string_view name) {
  const auto key = Named(name);
  return key && GetKeyDown(*key);
}
bool Input::GetKeyUp(std::string_view name) {
  const auto key = Named(name);
  return key && GetKeyUp(*key);
}

// A button outside 0..6 becomes KeyCode::None, which the input system refuses to record as
// pressed, so it reads as false.
bool Input::GetMouseButton(int button) { return GetKey(MouseButtonKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseButtonKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseButtonKey(button)); }
Vector3 Input::mousePosition() { return InputSystem::Current().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return InputSystem::Current().mouseScrollDelta(); }

float Input::GetAxis(std::string_view axisName) { return AxisOrLog(axisName, false); }
float Input::GetAxisRaw(std::string_view axisName) { return AxisOrLog(axisName, true); }

int Input::touchCount() { return static_cast<int>(InputSystem::Current().touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& all = InputSystem::Current().touches();
  return index >= 0 && index < static_cast<int>(all.size()) ? all[index] : Touch{};
}
const std::vector<Touch>& Input::touches() { return InputSystem::Current().touches(); }
bool Input::multiTouchEnabled() { return InputSystem::Current().multiTouchEnabled; }
void Input::SetMultiTouchEnabled(bool enabled) { InputSystem::Current().multiTouchEnabled = enabled; }

Gyroscope& Input::gyro() { return InputSystem::Current().gyro; }

bool Input::anyKey() { return InputSystem::Current().AnyKeyHeld(); }
bool Input::anyKeyDown() { return InputSystem::Current().AnyKeyWentDown(); }
const std::string& Input::inputString() { return InputSystem::Current().inputString(); }
