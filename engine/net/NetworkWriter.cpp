/*
 * Appends values byte by byte to one growing buffer, building the larger formats from the smaller
 * ones. An oversized string or byte array sets the failed flag and adds nothing, and the flag
 * stays set until Clear.
 */
#include "engine/net/NetworkWriter.h"

#include <bit>
#include <cstring>

#include "engine/net/NetworkLimits.h"

void NetworkWriter::WriteByte(uint8_t value) { data_.push_back(value); }

void NetworkWriter::WriteBool(bool value) { data_.push_back(value ? 1 : 0); }

void NetworkWriter::WriteUInt16(uint16_t value) {
  data_.push_back(static_cast<uint8_t>(value));
  data_.push_back(static_cast<uint8_t>(value >> 8));
}

void NetworkWriter::WriteUInt32(uint32_t value) {
  // Low seven bits go first, with the high bit meaning that more follow: 300 becomes 0xAC 0x02.
  while (value >= 0x80) {
    data_.push_back(static_cast<uint8_t>(value | 0x80));
    value >>= 7;
  }
  data_.push_back(static_cast<uint8_t>(value));
}

void NetworkWriter::WriteInt32(int32_t value) {
  const uint32_t bits = static_cast<uint32_t>(value);
  // Zig-zag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3.
  WriteUInt32((bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u));
}

void NetworkWriter::WriteFloat(float value) {
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) data_.push_back(static_cast<uint8_t>(bits >> shift));
}

void NetworkWriter::WriteString(std::string_view value) {
  if (value.size() > NetworkLimits::maxStringBytes) {
    failed_ = true;
    return;
  }
  WriteUInt32(static_cast<uint32_t>(value.size()));
  data_.insert(data_.end(), value.begin(), value.end());
}

void NetworkWriter::WriteBytes(std::span<const uint8_t> value) {
  if (value.size() > NetworkLimits::maxByteArrayBytes) {
    failed_ = true;
    return;
  }
  WriteUInt32(static_cast<uint32_t>(value.size()));
  WriteRaw(value);
}

void NetworkWriter::WriteRaw(std::span<const uint8_t> value) { data_.insert(data_.end(), value.begin(), value.end()); }

void NetworkWriter::Clear() {
  data_.clear();
  failed_ = false;
}
