/*
 * Drives the input layer without a device. A test queues events on the scripted source, steps the
 * engine so that a frame takes them in, and then reads the result through Input or VirtualInput.
 * Down and up states last for one frame, so the number of steps between an event and a check
 * matters. The on-screen stick and buttons are components that feed VirtualInput, beside the
 * script and the keyboard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualInput.h"
#include "engine/input/VirtualJoystick.h"

namespace {
// The ramp values below depend on this length: keyboard axes move by 3 per second, so one frame is
// worth 0.3.
constexpr float kFrame = 0.1f;

// Members are built in the order declared, so the engine exists before the script is installed.
// The script is held by reference, as the fixture does not own it.
class InputTest : public ::testing::Test {
 protected:
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kFrame);
  }
  Engine engine;
  ScriptedInput& script = ScriptedInput::Install();
};

TEST_F(InputTest, AKeyIsDownForItsFirstFrameHeldUntilReleasedAndUpForOneFrame) {
  script.PressKey(KeyCode::Space);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey("space"));
  EXPECT_TRUE(Input::anyKeyDown());
  Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  script.ReleaseKey(KeyCode::Space);
  Step();
  // Up and held exclude each other after a normal release; the tap below is the case where down
  // and up share a frame.
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::anyKey());

  // A tap between two frames still shows as down and up, without being held.
  script.TapKey(KeyCode::Alpha0);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("0"));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha0));
  EXPECT_FALSE(Input::GetKey(KeyCode::Alpha0));
}

TEST_F(InputTest, KeyNamesReadTheirKeysAndAnUnknownNameLogsOnceAndReadsUp) {
  // Letters match in either case, and square brackets mean the keypad, so "[1]" is not the 1 of
  // the top row.
  const std::vector<std::pair<std::string, KeyCode>> names = {
      {"left shift", KeyCode::LeftShift}, {"a", KeyCode::A},          {"C", KeyCode::C},
      {"escape", KeyCode::Escape},        {"[1]", KeyCode::Keypad1},  {"f12", KeyCode::F12},
      {"`", KeyCode::BackQuote},          {"mouse 1", KeyCode::Mouse1}, {"up", KeyCode::UpArrow},
  };
  for (const auto& [name, key] : names) EXPECT_EQ(KeyCodeFromName(name), key) << name;
  // The function keys end at f12 and start at f1, so the numbers just outside are not names.
  EXPECT_EQ(KeyCodeFromName("f13"), std::nullopt);
  EXPECT_EQ(KeyCodeFromName("f0"), std::nullopt);

  std::vector<std::string> errors;
  // The listener holds references to this test's locals, so it must be removed before they go out
  // of scope.
  const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  script.PressKey(KeyCode::H);
  Step();
  EXPECT_TRUE(Input::GetKey("h"));
  EXPECT_FALSE(Input::GetKey("hyper"));
  EXPECT_FALSE(Input::GetKeyDown("hyper"));
  EXPECT_EQ(Input::GetAxis("Throttle"), 0.f);
  Log::RemoveListener(listener);
  // "hyper" was asked for twice, through two different calls, yet it is logged once. An unknown
  // name would otherwise fill the log on every frame.
  EXPECT_EQ(errors, (std::vector<std::string>{"[Input] no key named \"hyper\"", "[Input] no axis named \"Throttle\""}));
}

TEST_F(InputTest, KeyboardAxesRampTowardTheKeyAndSnapThroughZeroWhileRawReadsWholeSteps) {
  script.PressKey(KeyCode::D);
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.3f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
  // Five more steps would bring the ramp to 1.8, so this also shows that it stops at 1.
  Step(5);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
  script.ReleaseKey(KeyCode::D);
  script.PressKey(KeyCode::LeftArrow);
  Step();
  // Reversing drops the value from 1 to 0 before ramping, giving -0.3; without the snap it would
  // be 0.7.
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.3f, 1e-5f);
  EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
  script.ReleaseKey(KeyCode::LeftArrow);
  Step(2);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);

  script.PressKey(KeyCode::W);
  script.PressKey(KeyCode::S);
  Step();
  // Opposite keys held together cancel out.
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

TEST_F(InputTest, MouseAxesFollowThisFramesMovementIncludingALockedPointer) {
  script.MoveMouseTo({100, 50});
  Step();
  script.MoveMouseTo({130, 40});
  Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(130, 40, 0));
  // Mouse axes are pixels moved times 0.1: 30 across gives 3, and 10 down gives -1.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.f, 1e-5f);
  Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
  script.MoveMouseBy({-20, 0});
  script.Scroll({0, 2});
  Step();
  // MoveMouseBy reports movement without moving the pointer, as when it is locked, so the axis
  // reads -2 while the position stays.
  EXPECT_EQ(Input::mousePosition(), Vector3(130, 40, 0));
  EXPECT_NEAR(Input::GetAxisRaw("Mouse X"), -2.f, 1e-5f);
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.2f, 1e-5f);
}

TEST_F(InputTest, ATouchBeginsMovesWithItsDeltaRestsAndEndsAndTheFirstStandsInForTheMouse) {
  script.TouchDown(3, {600, 200});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  script.TouchMove(3, {610, 190});
  script.TouchMove(3, {625, 180});
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Both moves fall in one frame, so the delta runs from the last frame's (600, 200) to (625, 180)
  // and skips the stop between.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(25, -20));
  EXPECT_EQ(Input::mousePosition(), Vector3(625, 180, 0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);
  script.TouchUp(3, {625, 180});
  Step();
  // An ended touch stays in the list for one frame so that it can be seen, and is gone after the
  // next.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);

  // A tap shorter than a frame still begins before it ends.
  script.TouchDown(4, {10, 10});
  script.TouchUp(4, {10, 10});
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  // Began and Ended are spread over two frames, though both events arrived before the first.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

  // Without multi-touch a second finger is ignored.
  Input::SetMultiTouchEnabled(false);
  script.TouchDown(5, {10, 10});
  script.TouchDown(6, {20, 20});
  Step();
  // The finger that came first is the one counted; touch 4 has left the list by now.
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, TheGyroscopeReadsNothingUntilSwitchedOnOnADeviceThatHasOne) {
  GyroReading reading;
  reading.rotationRate = {0.5f, -0.25f, 0.f};
  reading.attitude = Quaternion::Euler(0, 90, 0);
  script.SetGyro(reading);
  Step();
  Input::gyro().enabled = true;
  // Switching the gyroscope on has no effect while the device reports none, even though a reading
  // has been set.
  EXPECT_EQ(Input::gyro().rotationRate(), Vector3::zero);
  script.SetGyroSupported(true);
  Step();
  EXPECT_TRUE(Input::gyro().supported());
  EXPECT_EQ(Input::gyro().rotationRate(), Vector3(0.5f, -0.25f, 0.f));
  EXPECT_EQ(Input::gyro().attitude(), Quaternion::Euler(0, 90, 0));
  Input::gyro().enabled = false;
  // Switching off applies at once, without another step.
  EXPECT_EQ(Input::gyro().rotationRate(), Vector3::zero);
}

TEST_F(InputTest, TheVirtualJoysticksAxesFollowScriptedInputAndFallBackToTheKeyboardWhenCentred) {
  auto* stick = Object::Create("Joystick")->AddComponent<VirtualJoystick>();
  stick->SetInput({0.5f, 0.25f});
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.5f);
  EXPECT_EQ(VirtualInput::GetAxis("Vertical"), 0.25f);
  stick->SetInput({3.f, 4.f});
  // An input longer than 1 is scaled back to unit length: (3, 4) has length 5 and becomes (0.6,
  // 0.8). The read needs no step in between.
  EXPECT_NEAR(VirtualInput::GetAxis("Horizontal"), 0.6f, 1e-6f);
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.8f, 1e-6f);

  script.SetAxis("Horizontal", -1.f);
  Step();
  // The scripted axis wins although the stick is still pushed to 0.6.
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), -1.f);

  stick->Release();
  script.PressKey(KeyCode::W);
  Step();
  EXPECT_EQ(VirtualInput::GetAxis("Horizontal"), 0.f);
  // With the stick let go, the keyboard answers with its own ramp, 0.3 after one frame, while the
  // raw axis gives the full step.
  EXPECT_NEAR(VirtualInput::GetAxis("Vertical"), 0.3f, 1e-5f);
  EXPECT_EQ(VirtualInput::GetAxisRaw("Vertical"), 1.f);

  // Hiding the stick lets go of it.
  stick->SetInput({0.f, -1.f});
  stick->gameObject().SetActive(false);
  EXPECT_EQ(stick->value(), Vector2::zero);
}

TEST_F(InputTest, VirtualButtonsArePressedHeldAndReleasedAndDesktopKeysPlayTheSameNames) {
  script.PressButton("Q");
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Q"));
  EXPECT_TRUE(VirtualInput::GetButton("Q"));
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonDown("Q"));
  EXPECT_TRUE(VirtualInput::GetButton("Q"));

  // A second control on the same name keeps it held until both let go.
  auto* shoot = Object::Create("Shoot")->AddComponent<VirtualButton>();
  shoot->buttonName = "Q";
  shoot->Press();
  script.ReleaseButton("Q");
  Step();
  // The script lets go in the same frame as the control presses, so the name is never free and no
  // release is reported.
  EXPECT_FALSE(VirtualInput::GetButtonUp("Q"));
  EXPECT_TRUE(VirtualInput::GetButton("Q"));
  // Deactivating the control's object drops its hold, which was the last one, so the release shows
  // in the next frame.
  shoot->gameObject().SetActive(false);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonUp("Q"));
  EXPECT_FALSE(VirtualInput::GetButton("Q"));
  Step();
  EXPECT_FALSE(VirtualInput::GetButtonUp("Q"));

  const std::vector<std::pair<std::string, KeyCode>> desktop = {
      {"F", KeyCode::F},          {"Tab", KeyCode::Tab},         {"LeftShift", KeyCode::LeftShift},
      {"Jump", KeyCode::Space},   {"LeftCtrl", KeyCode::LeftControl}, {"Gadget", KeyCode::V},
  };
  // Each key is released before the next is pressed, so every name starts from rest.
  for (const auto& [name, key] : desktop) {
    script.PressKey(key);
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonDown(name)) << name;
    EXPECT_TRUE(VirtualInput::GetButton(name)) << name;
    script.ReleaseKey(key);
    Step();
    EXPECT_TRUE(VirtualInput::GetButtonUp(name)) << name;
  }

  VirtualInput::BindKey("Q", KeyCode::Mouse0);
  // A mouse button counts as a key code, so a name can be bound to Mouse0 like any other key.
  script.PressMouseButton(0);
  Step();
  EXPECT_TRUE(VirtualInput::GetButtonDown("Q"));
  // A name with no control and no key reads as not held.
  EXPECT_FALSE(VirtualInput::GetButton("Unbound"));
}
}  // namespace
