/*
 * Decodes values from a byte span while moving one position forward. Every read ends up in Take,
 * which alone checks bounds and advances; the decoders then check the value itself and call Fail
 * when it is not allowed. Failure is sticky, so a caller can read a whole message and test
 * complete() once at the end.
 */
#include "engine/net/NetworkReader.h"

#include <bit>
#include <cmath>

#include "engine/net/NetworkLimits.h"

void NetworkReader::Fail() {
  failed_ = true;
  position_ = data_.size();
}

bool NetworkReader::Take(size_t count, std::span<const uint8_t>& out) {
  // Comparing with remaining(), rather than adding to position_, keeps a huge count from
  // overflowing.
  if (failed_ || count > remaining()) {
    Fail();
    return false;
  }
  out = data_.subspan(position_, count);
  position_ += count;
  return true;
}

uint8_t NetworkReader::ReadByte() {
  std::span<const uint8_t> bytes;
  return Take(1, bytes) ? bytes[0] : 0;
}

bool NetworkReader::ReadBool() {
  const uint8_t value = ReadByte();
  if (value > 1) Fail();
  return !failed_ && value == 1;
}

uint16_t NetworkReader::ReadUInt16() {
  std::span<const uint8_t> bytes;
  if (!Take(2, bytes)) return 0;
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Seven bits per byte, lowest group first; a set top bit means more follow. 0xAC 0x02 gives 44 +
// (2 << 7) = 300.
uint32_t NetworkReader::ReadUInt32() {
  uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    const uint8_t byte = ReadByte();
    if (failed_) return 0;
    // The fifth byte holds the top 4 bits and nothing more.
    if (i == 4 && byte > 0x0F) {
      Fail();
      return 0;
    }
    value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) return value;
  }
  return value;
}

int32_t NetworkReader::ReadInt32() {
  const uint32_t bits = ReadUInt32();
  // The lowest bit carries the sign: 3 becomes 1 ^ 0xFFFFFFFF, which is -2, while 4 becomes 2.
  return static_cast<int32_t>((bits >> 1) ^ (0u - (bits & 1u)));
}

float NetworkReader::ReadFloat() {
  std::span<const uint8_t> bytes;
  if (!Take(4, bytes)) return 0.f;
  const uint32_t bits = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
  const float value = std::bit_cast<float>(bits);
  if (!std::isfinite(value)) {
    Fail();
    return 0.f;
  }
  return value;
}

std::string NetworkReader::ReadString() {
  const uint32_t count = ReadUInt32();
  std::span<const uint8_t> bytes;
  // Take refuses once failed, so an oversized count never leads to an allocation.
  if (count > NetworkLimits::maxStringBytes) Fail();
  if (!Take(count, bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> NetworkReader::ReadBytes() {
  const uint32_t count = ReadUInt32();
  std::span<const uint8_t> bytes;
  if (count > NetworkLimits::maxByteArrayBytes) Fail();
  if (!Take(count, bytes)) return {};
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::span<const uint8_t> NetworkReader::ReadRemaining() {
  std::span<const uint8_t> bytes;
  Take(remaining(), bytes);
  return bytes;
}
