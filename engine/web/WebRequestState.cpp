/*
 * Settles a request's outcome: the first Finish wins, later ones change nothing, and waiters are
 * woken after the lock is released.
 */
#include "engine/web/WebRequestState.h"

bool WebRequestState::Finish(int code, std::string replyText, std::string errorText) {
  {
    std::lock_guard lock(mutex);
    if (done.load(std::memory_order_relaxed)) return false;
    responseCode = code;
    text = std::move(replyText);
    error = std::move(errorText);
    done.store(true, std::memory_order_release);
  }
  ended.notify_all();
  return true;
}
