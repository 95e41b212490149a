/*
 * Counts a draw's instances, reading the argument buffer afresh on each indirect call.
 */
#include "engine/render/InstancedDraw.h"

#include <cstdint>
#include <cstring>

#include "engine/render/ComputeBuffer.h"

int InstancedDraw::instanceCount() const {
  if (!indirect) return static_cast<int>(matrices.size());
  if (!argsBuffer || argsOffset < 0) return 0;
  const auto bytes = argsBuffer->bytes();
  // At offset 20 the count fills bytes 24 to 27, so the buffer needs 28.
  const size_t at = static_cast<size_t>(argsOffset) + sizeof(uint32_t);
  if (bytes.size() < at + sizeof(uint32_t)) return 0;
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + at, sizeof(count));
  return static_cast<int>(count);
}
