#pragma once
#include "engine/input/InputSource.h"
#include "engine/window/SdlEventTranslator.h"

class SdlWindow;

// The desktop's input: each pump reads the window's pending events (the window handles its
// own first) and reports the keyboard, mouse and touches to the input system. Desktops have
// no gyroscope. The window must outlive the source.
class SdlInputSource : public InputSource {
 public:
  explicit SdlInputSource(SdlWindow& window) : window_(window) {}
  void Pump(InputSystem& input) override;

 private:
  SdlWindow& window_;
  SdlEventTranslator translator_;
};
