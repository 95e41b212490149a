#pragma once
#include <cstddef>

// How much one client may send the host. Budgets refill continuously on the host's real
// clock, so nothing a client sends can reset them.
struct FloodProtection {
  float messagesPerSecond = 300.f;
  float burstMessages = 600.f;
  float bytesPerSecond = 256.f * 1024.f;
  // A single message larger than this is always refused.
  float burstBytes = 1024.f * 1024.f;
  // Drops are logged once a window; a connection that has drops in this many windows in
  // a row is disconnected.
  float windowSeconds = 1.f;
  int floodingWindowsToDisconnect = 3;
  // Lines the host writes because of one connection's messages, per window; the rest are
  // counted in the log but not written.
  int logLinesPerWindow = 10;
  // A connection is disconnected at its this many-th malformed message: a client of the
  // game never sends one.
  int malformedMessagesToDisconnect = 10;
};

// Token buckets of one connection, for messages and for bytes.
class FloodGuard {
 public:
  enum class Verdict { Accept, Drop, DropFirstInWindow, Disconnect };

  FloodGuard(const FloodProtection& limits, double now);
  // Charges one message of `bytes` at time `now` (seconds, never going back).
  Verdict Admit(size_t bytes, double now);

 private:
  void Refill(double now);
  void CloseWindows(double now);

  FloodProtection limits_;
  double lastRefill_;
  double windowStart_;
  float messageTokens_;
  float byteTokens_;
  int dropsInWindow_ = 0;
  int floodingWindows_ = 0;
};
