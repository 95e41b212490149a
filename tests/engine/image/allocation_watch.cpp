/*
 * Replaces the global operator new so that each request can raise one shared atomic peak, which a
 * test resets before a step and reads after it.
 */
#include "tests/engine/image/allocation_watch.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> largest{0};
}

void ResetLargestAllocation() { largest = 0; }
size_t LargestAllocation() { return largest.load(); }

void* operator new(size_t size) {
  size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange reloads seen, so a larger peak from another thread ends the loop.
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
  // malloc(0) may return null, which would pass for a failure.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
