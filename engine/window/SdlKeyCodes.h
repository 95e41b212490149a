#pragma once
#include <SDL.h>

#include "engine/input/KeyCode.h"

// SDL's key symbols and mouse buttons as the input models name them; None for keys the
// game has no name for.
KeyCode KeyCodeFromSdl(SDL_Keycode key);
// SDL's buttons count from 1 (left, middle, right); ours from 0 (primary, secondary, middle).
int MouseButtonFromSdl(uint8_t button);
