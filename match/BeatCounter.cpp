/*
 * Caps a player's calls between resets and decides how a received byte piece is handled. Decide
 * spends one count before it looks at the id, so a piece over the limit sets no flag.
 */
#include "match/BeatCounter.h"

#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "match/BytePieces.h"

bool BeatCounter::Count() {
  // Stops at the maximum because overflowing a signed int is undefined behavior.
  if (count_ < std::numeric_limits<int>::max()) ++count_;
  return count_ <= Limit;
}

SendByteAction SendByteAction::Decide(BeatCounter& networkRate, std::string_view objectName, size_t byteCount,
                                      int32_t size, std::string_view id) {
  SendByteAction action;
  if (!networkRate.Count()) {
    Log::Info("[Server][PlayerControl][" + std::string(objectName) + "] too many SendByte calls [" +
              std::to_string(networkRate.count()) + "], ignored.");
    return action;
  }
  if (id != PayloadId::DoneLoadingMap) return action;
  action.markDoneLoadingMap = true;
  action.echo = byteCount == 0 && size == 0;
  return action;
}
