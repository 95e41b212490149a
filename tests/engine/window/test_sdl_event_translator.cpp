// SDL's events as the window reports them, turned into the input models' state. The events
// are built by hand, so no display is needed.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/window/SdlEventTranslator.h"

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Plays the queued events through a translator at the next input phase.
class QueuedEvents : public InputSource {
 public:
  // The scale is fixed per source, so a test that needs another one installs a new source.
  QueuedEvents(std::vector<SDL_Event>& queue, float scale) : queue_(queue), scale_(scale) {}
  void Pump(InputSystem& input) override {
    for (const SDL_Event& e : queue_) translator_.Translate(e, input, scale_, kWidth, kHeight);
    // Emptied after playing, so each event reaches the input system in one frame only.
    queue_.clear();
  }

 private:
  // Refers to the fixture's vector, so events queued after the source was installed are still
  // seen.
  std::vector<SDL_Event>& queue_;
  float scale_;
  // Kept between pumps, so what it remembers of earlier events is still there when later ones
  // arrive.
  SdlEventTranslator translator_;
};

class SdlEventTranslatorTest : public ::testing::Test {
 protected:
  void Install(float scale) { InputSystem::Current().SetSource(std::make_unique<QueuedEvents>(queue, scale)); }
  void SetUp() override { Install(1.f); }
  void Frame() { engine.Frame(1.f / 60.f); }

  void Key(Uint32 type, SDL_Keycode key, int repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = static_cast<Uint8>(repeat);
    queue.push_back(e);
  }
  // which names the mouse. SDL_TOUCH_MOUSEID marks events SDL made up from a touch, and the
  // default 0 stands for a real mouse.
  void Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
    queue.push_back(e);
  }
  void Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x, e.button.y = y;
    queue.push_back(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left,
  // unlike the mouse's whole coordinates.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x, e.tfinger.y = y;
    queue.push_back(e);
  }

  Engine engine;
  std::vector<SDL_Event> queue;
};

TEST_F(SdlEventTranslatorTest, KeysGoDownOnceWhateverTheRepeatsAndTypingReachesTheText) {
  Key(SDL_KEYDOWN, SDLK_w);
  Key(SDL_KEYDOWN, SDLK_LSHIFT);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(Input::GetKey("left shift"));

  Key(SDL_KEYDOWN, SDLK_w, 1);
  // Backspace comes as a key event and not as text input, yet the text is expected to hold it as
  // \b, ahead of the letter queued after it.
  Key(SDL_KEYDOWN, SDLK_BACKSPACE);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xA9");
  queue.push_back(text);
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::W)) << "a held key's repeats are not new presses";
  EXPECT_TRUE(Input::GetKey(KeyCode::W));
  EXPECT_EQ(Input::inputString(), "\b\xC3\xA9");

  Key(SDL_KEYUP, SDLK_w);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(SdlEventTranslatorTest, ThePointerIsInDrawablePixelsFromTheBottomLeft) {
  // A high-density window: two drawable pixels per window coordinate.
  Install(2.f);
  Motion(100, 50, 4, 3);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 50);
  Frame();
  // x is 100 * 2 = 200. y is 50 * 2 = 100 from the top, so 600 - 100 = 500 from the bottom.
  EXPECT_EQ(Input::mousePosition(), Vector3(200.f, kHeight - 100.f, 0.f));
  // SDL counts the right button as 3, the input model as 1.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_GT(Input::GetAxis("Mouse X"), 0.f);
  EXPECT_LT(Input::GetAxis("Mouse Y"), 0.f) << "moving down the window is moving down";
}

TEST_F(SdlEventTranslatorTest, FingersAreTouchesAndTheMouseSdlMakesFromThemIsDropped) {
  Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
  Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
  // The same point as the first finger: 0.25 * 800 = 200 and 0.75 * 600 = 450.
  Motion(200, 450, 5, 5, SDL_TOUCH_MOUSEID);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 450, SDL_TOUCH_MOUSEID);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // SDL's ids can be any number, so 9001 and 42 become 0 and 1 in the order the fingers landed.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(200.f, 150.f));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f) << "only the input system plays touches as the mouse";

  // A lifted finger frees its id for the next one.
  Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
  Frame();
  // A further frame after the lift, so that the two touches counted below are the finger still
  // down and the new one.
  Frame();
  Finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  bool reused = false;
  // Searches the list instead of assuming an order. The new finger is at 0.1 * 800 = 80 and 600 -
  // 0.1 * 600 = 540.
  for (const Touch& t : Input::touches()) reused = reused || (t.fingerId == 0 && t.position == Vector2(80.f, 540.f));
  EXPECT_TRUE(reused);
}
}  // namespace
