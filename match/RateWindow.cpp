/*
 * Counts first, then judges: with a limit of 3, call 4 is dropFirst and call 5 drop.
 */
#include "match/RateWindow.h"

RateWindow::Verdict RateWindow::Count(double now) {
  if (!open_ || now - windowStart_ >= windowSeconds_) {
    open_ = true;
    windowStart_ = now;
    count_ = 0;
  }
  ++count_;
  if (count_ <= limit_) return Verdict::accept;
  return count_ == limit_ + 1 ? Verdict::dropFirst : Verdict::drop;
}
