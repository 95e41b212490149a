#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// Reads what NetworkWriter writes, failing closed: reading past the end, a count over its
// cap or beyond the bytes left, a variable-length integer longer than 5 bytes, a bool that
// is neither 0 nor 1, or a float that is NaN or infinite marks the reader failed. Once
// failed, every read returns a zero value; the caller drops the whole message.
class NetworkReader {
 public:
  explicit NetworkReader(std::span<const uint8_t> data) : data_(data) {}

  uint8_t ReadByte();
  bool ReadBool();
  uint16_t ReadUInt16();
  uint32_t ReadUInt32();
  int32_t ReadInt32();
  float ReadFloat();
  std::string ReadString();
  std::vector<uint8_t> ReadBytes();
  // Everything not yet read (what WriteRaw wrote last).
  std::span<const uint8_t> ReadRemaining();

  // The argument types of remote calls, by type.
  template <class T>
  T Read();

  bool failed() const { return failed_; }
  size_t remaining() const { return data_.size() - position_; }
  // Read to the end without a fault: what a whole message must be.
  bool complete() const { return !failed_ && remaining() == 0; }

 private:
  bool Take(size_t count, std::span<const uint8_t>& out);
  void Fail();

  std::span<const uint8_t> data_;
  size_t position_ = 0;
  bool failed_ = false;
};

template <class T>
T NetworkReader::Read() {
  if constexpr (std::is_same_v<T, bool>)
    return ReadBool();
  else if constexpr (std::is_same_v<T, uint8_t>)
    return ReadByte();
  else if constexpr (std::is_same_v<T, uint16_t>)
    return ReadUInt16();
  else if constexpr (std::is_same_v<T, uint32_t>)
    return ReadUInt32();
  else if constexpr (std::is_same_v<T, int32_t>)
    return ReadInt32();
  else if constexpr (std::is_same_v<T, float>)
    return ReadFloat();
  else if constexpr (std::is_same_v<T, std::string>)
    return ReadString();
  else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
    return ReadBytes();
  else
    static_assert(sizeof(T) == 0, "not a network argument type");
}
