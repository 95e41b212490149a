/*
 * Stores a buffer's bytes on the CPU and raises revision_ on a successful write or a release, so a
 * reader can notice the change.
 */
#include "engine/render/ComputeBuffer.h"

#include <string>

#include "engine/core/Log.h"

ComputeBuffer::ComputeBuffer(int count, int stride, ComputeBufferType type) : type_(type) {
  if (count < 1 || stride < 1) {
    Log::Error("[ComputeBuffer] count " + std::to_string(count) + " and stride " + std::to_string(stride) +
               " make no buffer.");
    // Leaves count_ at 0, which makes IsValid false and later writes refused.
    return;
  }
  count_ = count;
  stride_ = stride;
  data_.resize(static_cast<size_t>(count) * static_cast<size_t>(stride));
}

bool ComputeBuffer::Write(const void* source, size_t size) {
  if (!IsValid() || size > data_.size()) {
    Log::Error("[ComputeBuffer] " + std::to_string(size) + " bytes do not fit a buffer of " +
               std::to_string(data_.size()) + "; refused.");
    return false;
  }
  // An empty span may have a null pointer, which memcpy must not receive.
  if (size > 0) std::memcpy(data_.data(), source, size);
  ++revision_;
  return true;
}

void ComputeBuffer::Release() {
  released_ = true;
  data_.clear();
  // Clearing alone keeps the capacity; this asks for the memory back.
  data_.shrink_to_fit();
  ++revision_;
}
