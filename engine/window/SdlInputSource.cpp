/*
 * Polls the window and translates each event with freshly read scale and size, so a resize counts
 * for the events after it.
 */
#include "engine/window/SdlInputSource.h"

#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/window/SdlWindow.h"

void SdlInputSource::Pump(InputSystem& input) {
  input.gyro.SetSupported(false);
  window_.PollEvents([&](const SDL_Event& event) {
    translator_.Translate(event, input, window_.pixelScale(), Screen::width, Screen::height);
  });
}
