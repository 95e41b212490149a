#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Writes the wire format: little-endian fixed sizes, unsigned 32-bit integers as
// variable-length (7 bits a byte), signed ones zig-zagged first, strings and byte arrays
// as a variable-length byte count and the bytes. A string or array over its cap
// (NetworkLimits) is not written and marks the writer failed: its message must not go out.
class NetworkWriter {
 public:
  void WriteByte(uint8_t value);
  void WriteBool(bool value);
  void WriteUInt16(uint16_t value);
  void WriteUInt32(uint32_t value);
  void WriteInt32(int32_t value);
  void WriteFloat(float value);
  void WriteString(std::string_view value);
  void WriteBytes(std::span<const uint8_t> value);
  // Bytes as they are, without a count; the reader takes them as the rest of the message.
  void WriteRaw(std::span<const uint8_t> value);

  // The argument types of remote calls, by type.
  template <class T>
  void Write(const T& value);

  bool failed() const { return failed_; }
  const std::vector<uint8_t>& data() const { return data_; }
  size_t size() const { return data_.size(); }
  void Clear();

 private:
  std::vector<uint8_t> data_;
  bool failed_ = false;
};

template <class T>
void NetworkWriter::Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>)
    WriteBool(value);
  else if constexpr (std::is_same_v<T, uint8_t>)
    WriteByte(value);
  else if constexpr (std::is_same_v<T, uint16_t>)
    WriteUInt16(value);
  else if constexpr (std::is_same_v<T, uint32_t>)
    WriteUInt32(value);
  else if constexpr (std::is_same_v<T, int32_t>)
    WriteInt32(value);
  else if constexpr (std::is_same_v<T, float>)
    WriteFloat(value);
  else if constexpr (std::is_same_v<T, std::string>)
    WriteString(value);
  else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
    WriteBytes(value);
  else
    static_assert(sizeof(T) == 0, "not a network argument type");
}
