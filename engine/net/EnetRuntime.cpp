/*
 * Runs ENet's setup once, even when several threads ask; a failure is logged and not retried.
 */
#include "engine/net/EnetRuntime.h"

#include <enet/enet.h>

#include <mutex>

#include "engine/core/Log.h"

namespace {
std::once_flag initialised;
}  // namespace

void EnetRuntime::Initialise() {
  std::call_once(initialised, [] {
    if (enet_initialize() != 0) Log::Error("[EnetTransport] ENet could not be initialised");
  });
}
