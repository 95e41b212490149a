#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

enum class ComputeBufferType { Default, Structured, IndirectArguments };

// A buffer of `count` elements of `stride` bytes that shaders read: per-instance matrices,
// or the five 32-bit words of an indirect draw (index count, instance count, index start,
// base vertex, start instance). The bytes live on the CPU; `revision` tells a drawing
// backend to upload them again.
class ComputeBuffer {
 public:
  // A count or stride below 1 makes an empty buffer, logged with "[ComputeBuffer]".
  ComputeBuffer(int count, int stride, ComputeBufferType type = ComputeBufferType::Default);

  int count() const { return count_; }
  int stride() const { return stride_; }
  ComputeBufferType type() const { return type_; }
  bool IsValid() const { return !released_ && count_ > 0; }
  uint64_t revision() const { return revision_; }
  std::span<const std::byte> bytes() const { return data_; }

  // Copies the elements from the start of the buffer; data longer than the buffer is
  // logged and refused.
  template <class T>
  bool SetData(std::span<const T> data) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Write(data.data(), data.size_bytes());
  }
  template <class T>
  bool SetData(const std::vector<T>& data) {
    return SetData(std::span<const T>(data));
  }
  // Fills `out` from the start of the buffer, as far as both reach.
  template <class T>
  void GetData(std::span<T> out) const {
    static_assert(std::is_trivially_copyable_v<T>);
    std::memcpy(out.data(), data_.data(), std::min(out.size_bytes(), data_.size()));
  }
  // Frees the storage; the buffer is no longer valid.
  void Release();

 private:
  bool Write(const void* source, size_t size);

  int count_ = 0;
  int stride_ = 0;
  ComputeBufferType type_ = ComputeBufferType::Default;
  bool released_ = false;
  uint64_t revision_ = 0;
  std::vector<std::byte> data_;
};
