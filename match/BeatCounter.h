#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// A per-player count of calls between two heart-beats, of which the first Limit are let
// through. The byte-piece and corpse commands share one (`networkRate`).
class BeatCounter {
 public:
  static constexpr int Limit = 40;

  // Counts one call; false when it is beyond the limit and must be dropped.
  bool Count();
  void Reset() { count_ = 0; }
  int count() const { return count_; }

 private:
  int count_ = 0;
};

// What the host does with a byte piece that a client sent.
struct SendByteAction {
  bool markDoneLoadingMap = false;
  // Echo the piece back to its sender.
  bool echo = false;

  // Counts the piece in the sender's `networkRate`; beyond the limit it is dropped with a
  // log line naming the sender's object. Only an empty "done-loading-map" is echoed, so a
  // client cannot make the host send it anything else.
  static SendByteAction Decide(BeatCounter& networkRate, std::string_view objectName, size_t byteCount, int32_t size,
                               std::string_view id);
};
