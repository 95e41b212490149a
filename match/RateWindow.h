#pragma once

// Calls counted in fixed windows of the host's real clock, of which the first `limit` of each
// window are let through: a sender cannot reset it, because the window starts at the first
// call after the last one closed.
class RateWindow {
 public:
  enum class Verdict { accept, drop, dropFirst };

  RateWindow(int limit, double windowSeconds) : limit_(limit), windowSeconds_(windowSeconds) {}
  // Counts one call at `now` (seconds, never going back); the first call dropped in a window
  // is told apart so that it alone is logged.
  Verdict Count(double now);
  // A new limit for the calls still to come.
  void SetLimit(int limit) { limit_ = limit; }

 private:
  int limit_;
  double windowSeconds_;
  double windowStart_ = 0.0;
  int count_ = 0;
  bool open_ = false;
};
