/*
 * Decides for each message whether a connection is within its budget. Admit refills both token
 * buckets, closes windows that have ended, then either charges the message or counts a drop. Drops
 * are tallied per window, and the run of windows with drops decides when to disconnect.
 */
#include "engine/net/FloodGuard.h"

#include <algorithm>

FloodGuard::FloodGuard(const FloodProtection& limits, double now)
    : limits_(limits),
      lastRefill_(now),
      windowStart_(now),
      messageTokens_(limits.burstMessages),
      byteTokens_(limits.burstBytes) {}

void FloodGuard::Refill(double now) {
  // A clock that steps back adds nothing and does not move lastRefill_, so no time is credited
  // twice.
  const float elapsed = static_cast<float>(std::max(0.0, now - lastRefill_));
  lastRefill_ = std::max(lastRefill_, now);
  messageTokens_ = std::min(limits_.burstMessages, messageTokens_ + elapsed * limits_.messagesPerSecond);
  byteTokens_ = std::min(limits_.burstBytes, byteTokens_ + elapsed * limits_.bytesPerSecond);
}

void FloodGuard::CloseWindows(double now) {
  // The lower bound keeps the loop below finite when windowSeconds is 0.
  const double window = std::max(1e-3f, limits_.windowSeconds);
  while (now >= windowStart_ + window) {
    floodingWindows_ = dropsInWindow_ > 0 ? floodingWindows_ + 1 : 0;
    dropsInWindow_ = 0;
    windowStart_ += window;
    // A long quiet spell closes every window it spans at once.
    if (now >= windowStart_ + window) {
      floodingWindows_ = 0;
      windowStart_ = now;
    }
  }
}

FloodGuard::Verdict FloodGuard::Admit(size_t bytes, double now) {
  Refill(now);
  CloseWindows(now);
  const float cost = static_cast<float>(bytes);
  // Both buckets must have room, and a refused message costs neither.
  if (messageTokens_ >= 1.f && byteTokens_ >= cost) {
    messageTokens_ -= 1.f;
    byteTokens_ -= cost;
    return Verdict::Accept;
  }
  ++dropsInWindow_;
  if (dropsInWindow_ > 1) return Verdict::Drop;
  // The first drop of a window that follows enough flooding windows ends the connection.
  if (floodingWindows_ + 1 >= limits_.floodingWindowsToDisconnect) return Verdict::Disconnect;
  return Verdict::DropFirstInWindow;
}
