#pragma once

class InputSystem;

// Where a peer's input comes from: a window backend's events, or a script in tests. The
// input system pumps it once a frame, at the start of the input phase, and the source
// reports what happened since the last pump through the system's report calls, in order.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void Pump(InputSystem& input) = 0;
};
