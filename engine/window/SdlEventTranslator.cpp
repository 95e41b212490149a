/*
 * Feeds one SDL event at a time into the input system, switching on its type and ignoring types
 * with no case. Mouse and finger positions reach the same pixel space by different routes: mouse
 * coordinates arrive in window units and are scaled, while finger coordinates arrive as fractions
 * of the window and are multiplied by the drawable size. The finger map is the state kept between
 * events; a finger enters it with its first event and leaves it on release.
 */
#include "engine/window/SdlEventTranslator.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/window/SdlKeyCodes.h"

namespace {
// Flips y as well as scaling: at scale 2 and height 1440, window point (100, 200) becomes (200,
// 1440 - 400) = (200, 1040).
Vector2 MousePixels(int x, int y, float scale, int screenHeight) {
  return {static_cast<float>(x) * scale, static_cast<float>(screenHeight) - static_cast<float>(y) * scale};
}
}  // namespace

// Any first event of a finger gives it an id, even a motion. With ids 0 and 2 held, a new finger
// gets 1.
int SdlEventTranslator::FingerId(SDL_FingerID finger) {
  if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
  // The lowest id no finger holds, as phones number their touches.
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_.emplace(finger, id);
  return id;
}

void SdlEventTranslator::Translate(const SDL_Event& event, InputSystem& input, float pixelScale, int screenWidth,
                                   int screenHeight) {
  const auto touchPixels = [&](const SDL_TouchFingerEvent& f) {
    return Vector2(f.x * static_cast<float>(screenWidth), (1.f - f.y) * static_cast<float>(screenHeight));
  };
  switch (event.type) {
    case SDL_KEYDOWN:
      // A held key makes SDL send repeats; they must not count as new presses, but they still
      // reach the text lines below, so holding backspace keeps deleting.
      if (event.key.repeat == 0) input.KeyDown(KeyCodeFromSdl(event.key.keysym.sym));
      // SDL's text events carry no backspace or return, so both are added to the text here as
      // control characters.
      if (event.key.keysym.sym == SDLK_BACKSPACE) input.TextEntered("\b");
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) input.TextEntered("\n");
      break;
    case SDL_KEYUP:
      input.KeyUp(KeyCodeFromSdl(event.key.keysym.sym));
      break;
    case SDL_TEXTINPUT:
      input.TextEntered(event.text.text);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.MouseMoved(
          MousePixels(event.motion.x, event.motion.y, pixelScale, screenHeight),
          {static_cast<float>(event.motion.xrel) * pixelScale, -static_cast<float>(event.motion.yrel) * pixelScale});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) break;
      const int button = MouseButtonFromSdl(event.button.button);
      if (button < 0) break;
      // The position goes in before the button, so that the press or release is judged where it
      // happened; the movement is zero.
      input.MouseMoved(MousePixels(event.button.x, event.button.y, pixelScale, screenHeight), {});
      if (event.type == SDL_MOUSEBUTTONDOWN)
        input.MouseButtonDown(button);
      else
        input.MouseButtonUp(button);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
      input.Scrolled({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
      break;
    case SDL_FINGERDOWN:
      input.TouchDown(FingerId(event.tfinger.fingerId), touchPixels(event.tfinger));
      break;
    case SDL_FINGERMOTION:
      input.TouchMoved(FingerId(event.tfinger.fingerId), touchPixels(event.tfinger));
      break;
    case SDL_FINGERUP:
      input.TouchUp(FingerId(event.tfinger.fingerId), touchPixels(event.tfinger));
      // Erased after TouchUp has used the id, which frees the number for the next finger.
      fingers_.erase(event.tfinger.fingerId);
      break;
    default:
      break;
  }
}
