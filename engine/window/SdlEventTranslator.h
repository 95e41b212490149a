#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

class InputSystem;

// Turns SDL's input events into the input system's reports: positions in drawable pixels
// from the bottom left, keys and buttons by our codes, fingers by small ids that stay the
// same while the finger is down. Mouse events that SDL makes up from touches are dropped,
// since the input system plays the first touch as the mouse itself.
class SdlEventTranslator {
 public:
  // `pixelScale` is drawable pixels per window coordinate; `screenWidth` and `screenHeight`
  // the drawable size.
  void Translate(const SDL_Event& event, InputSystem& input, float pixelScale, int screenWidth, int screenHeight);

 private:
  int FingerId(SDL_FingerID finger);

  std::map<SDL_FingerID, int> fingers_;
};
