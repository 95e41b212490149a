/*
 * Pins the wire format down to its bytes and checks what happens when the bytes are wrong.
 * NetworkWriter and NetworkReader are tested first, by round trip and against literal bytes;
 * DecodeMessage and MessageBatch are then tested with whole, cut and overlong input. Failure is a
 * state that the writer and reader keep, so a caller can do several operations and ask once at the
 * end. The tests share only the Bytes helper and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkLimits.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"
#include "engine/net/SessionMessages.h"

namespace {
// Takes ints so that hex values and characters can be mixed in one list. Each is cut to its low
// eight bits, so 0x181 would silently become 0x81.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

// The stream carries no type tags, so the reads must repeat the types and order of the writes
// exactly.
TEST(WireCodec, EveryArgumentTypeReadsBackAsWritten) {
  NetworkWriter writer;
  writer.Write<std::string>("Blue*Player7\n");
  writer.Write<uint8_t>(255);
  writer.Write<std::vector<uint8_t>>({0, 1, 2, 250});
  writer.Write<bool>(true);
  writer.Write<int32_t>(std::numeric_limits<int32_t>::min());
  writer.Write<uint32_t>(std::numeric_limits<uint32_t>::max());
  // 47777 is 0xBAA1: its two bytes differ, so swapping them would be noticed.
  writer.Write<uint16_t>(47777);
  writer.Write<float>(-0.1f);
  writer.Write<std::string>("");

  NetworkReader reader(writer.data());
  EXPECT_EQ(reader.Read<std::string>(), "Blue*Player7\n");
  EXPECT_EQ(reader.Read<uint8_t>(), 255);
  EXPECT_EQ(reader.Read<std::vector<uint8_t>>(), Bytes({0, 1, 2, 250}));
  EXPECT_TRUE(reader.Read<bool>());
  EXPECT_EQ(reader.Read<int32_t>(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(reader.Read<uint32_t>(), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(reader.Read<uint16_t>(), 47777);
  EXPECT_EQ(reader.Read<float>(), -0.1f);
  EXPECT_EQ(reader.Read<std::string>(), "");
  // Bytes left over here would mean that some field was written longer than it was read.
  EXPECT_TRUE(reader.complete());
}

TEST(WireCodec, IntegersAreVariableLengthAndSignedOnesZigZagged) {
  struct Case {
    // Wide enough for both the int32 and the uint32 range, so one table serves both kinds.
    int64_t value;
    bool isSigned;
    std::vector<uint8_t> bytes;
  };
  // Each byte holds seven bits, lowest first, and its top bit says that more follow. 300 is 2 *
  // 128 + 44, so it becomes 0x2C with the top bit set, 0xAC, then 0x02. Signed values are first
  // mapped to 2n, or to -2n - 1 when negative, which keeps small magnitudes short: -64 becomes 127
  // and fits one byte, 64 becomes 128 and needs two.
  const std::vector<Case> cases = {
      {0, false, Bytes({0x00})},
      {127, false, Bytes({0x7F})},
      {128, false, Bytes({0x80, 0x01})},
      {300, false, Bytes({0xAC, 0x02})},
      {0xFFFFFFFF, false, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
      {0, true, Bytes({0x00})},
      {-1, true, Bytes({0x01})},
      {1, true, Bytes({0x02})},
      {-64, true, Bytes({0x7F})},
      {64, true, Bytes({0x80, 0x01})},
      {std::numeric_limits<int32_t>::max(), true, Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x0F})},
      {std::numeric_limits<int32_t>::min(), true, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F})},
  };
  for (const Case& c : cases) {
    NetworkWriter writer;
    if (c.isSigned)
      writer.WriteInt32(static_cast<int32_t>(c.value));
    else
      writer.WriteUInt32(static_cast<uint32_t>(c.value));
    EXPECT_EQ(writer.data(), c.bytes) << c.value;
    // Reads the literal bytes, not the writer's output, so an error made alike on both sides can't
    // cancel out.
    NetworkReader reader(c.bytes);
    // The cast makes int64_t the common type of both branches. Without it the signed result would
    // be converted to uint32_t, and -1 would come back as 4294967295.
    const int64_t back = c.isSigned ? reader.ReadInt32() : static_cast<int64_t>(reader.ReadUInt32());
    EXPECT_EQ(back, c.value);
    EXPECT_TRUE(reader.complete());
  }
}

TEST(WireCodec, HostileInputFailsTheReaderInsteadOfReadingOn) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::function<void(NetworkReader&)> read;
  };
  // Each entry breaks one rule. A fifth varint byte supplies bits 28 to 31, so just four of its
  // bits fit: 0x0F is the largest allowed and 0x1F would set bit 32. The float bytes are
  // little-endian, 0x7FC00000 for NaN and 0x7F800000 for infinity.
  const std::vector<Case> cases = {
      {"an empty buffer", {}, [](NetworkReader& r) { r.ReadByte(); }},
      {"half a uint16", Bytes({0x01}), [](NetworkReader& r) { r.ReadUInt16(); }},
      {"a varint cut short", Bytes({0x80, 0x80}), [](NetworkReader& r) { r.ReadUInt32(); }},
      {"a six-byte varint", Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), [](NetworkReader& r) { r.ReadUInt32(); }},
      {"a fifth varint byte over 4 bits", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x1F}),
       [](NetworkReader& r) { r.ReadUInt32(); }},
      {"a bool of 2", Bytes({0x02}), [](NetworkReader& r) { r.ReadBool(); }},
      {"a NaN float", Bytes({0x00, 0x00, 0xC0, 0x7F}), [](NetworkReader& r) { r.ReadFloat(); }},
      {"an infinite float", Bytes({0x00, 0x00, 0x80, 0x7F}), [](NetworkReader& r) { r.ReadFloat(); }},
      {"a string longer than the bytes left", Bytes({0x05, 'a', 'b'}), [](NetworkReader& r) { r.ReadString(); }},
      // 64 KiB + 1 declared: refused before anything is read.
      {"a string over its cap", Bytes({0x81, 0x80, 0x04}), [](NetworkReader& r) { r.ReadString(); }},
      // 4 GiB - 1 declared with three bytes present.
      {"a byte array claiming 4 GiB", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 1, 2, 3}),
       [](NetworkReader& r) { r.ReadBytes(); }},
  };
  for (const Case& c : cases) {
    NetworkReader reader(c.bytes);
    c.read(reader);
    EXPECT_TRUE(reader.failed()) << c.what;
    // Code that reads several fields before asking failed() depends on this: after the first
    // failure it gets zeros and empty strings, not whatever bytes happen to come next.
    EXPECT_EQ(reader.ReadUInt32(), 0u) << c.what << ": a failed reader reads zeros";
    EXPECT_EQ(reader.ReadString(), "") << c.what;
  }
}

TEST(WireCodec, WriterRefusesFieldsOverTheirCap) {
  NetworkWriter strings;
  strings.WriteString(std::string(NetworkLimits::maxStringBytes, 'x'));
  EXPECT_FALSE(strings.failed()) << "exactly the cap is fine";
  strings.WriteString(std::string(NetworkLimits::maxStringBytes + 1, 'x'));
  EXPECT_TRUE(strings.failed());

  // A second writer is needed because the first has already failed and would hide whether the
  // array itself was refused.
  NetworkWriter arrays;
  arrays.WriteBytes(std::vector<uint8_t>(NetworkLimits::maxByteArrayBytes + 1));
  EXPECT_TRUE(arrays.failed());
  EXPECT_EQ(arrays.size(), 0u) << "nothing of a refused array is written";
}

TEST(WireCodec, DecodingAMessageNeedsItsPayloadWholeAndNothingMore) {
  SpawnMessage spawn;
  spawn.netId = 7;
  spawn.templateName = "NetPlayer";
  // isOwner is set while isLocalPlayer keeps its default, so mixing up the two flags would show
  // below.
  spawn.isOwner = true;
  spawn.position = {1.5f, 10000.f, -3.f};
  spawn.rotation = {0.f, 0.7071068f, 0.f, 0.7071068f};
  NetworkWriter writer;
  spawn.Serialize(writer);

  const std::optional<SpawnMessage> back = DecodeMessage<SpawnMessage>(writer.data());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->netId, 7u);
  EXPECT_EQ(back->templateName, "NetPlayer");
  EXPECT_TRUE(back->isOwner);
  EXPECT_FALSE(back->isLocalPlayer);
  EXPECT_EQ(back->position.y, 10000.f);
  EXPECT_EQ(back->rotation.w, 0.7071068f);

  std::vector<uint8_t> longer = writer.data();
  // Even a zero byte at the end must be refused, since the payload has to be used up exactly.
  longer.push_back(0);
  EXPECT_FALSE(DecodeMessage<SpawnMessage>(longer)) << "a trailing byte";
  std::vector<uint8_t> shorter(writer.data().begin(), writer.data().end() - 1);
  EXPECT_FALSE(DecodeMessage<SpawnMessage>(shorter)) << "a missing byte";
}

TEST(WireCodec, ABatchSplitsIntoItsMessagesAndStopsAtABrokenFrame) {
  std::vector<uint8_t> packet;
  MessageBatch::Append(packet, 1, Bytes({9, 9}));
  // An id above 255 and an empty payload in one frame: the id needs more than one byte, and a
  // length of zero must not be taken for the end of the packet.
  MessageBatch::Append(packet, 300, {});
  const std::vector<uint8_t> big(200, 7);
  MessageBatch::Append(packet, 2, big);
  // FramedSize is given just the payload size, so a frame costs the same whatever its id, 300 as
  // much as 2.
  EXPECT_EQ(packet.size(), MessageBatch::FramedSize(2) + MessageBatch::FramedSize(0) + MessageBatch::FramedSize(200));

  std::vector<std::pair<uint16_t, size_t>> seen;
  EXPECT_TRUE(MessageBatch::Split(
      packet, [&](uint16_t id, std::span<const uint8_t> payload) { seen.emplace_back(id, payload.size()); }));
  EXPECT_EQ(seen, (std::vector<std::pair<uint16_t, size_t>>{{1, 2}, {300, 0}, {2, 200}}));

  seen.clear();
  // The last frame still declares 200 bytes but has 199. Split hands over messages as it goes, so
  // the first two have reached the callback by the time it returns false, and a caller can't treat
  // false as "nothing happened".
  std::vector<uint8_t> cut(packet.begin(), packet.end() - 1);
  EXPECT_FALSE(MessageBatch::Split(
      cut, [&](uint16_t id, std::span<const uint8_t> payload) { seen.emplace_back(id, payload.size()); }));
  EXPECT_EQ(seen.size(), 2u) << "the whole messages before the broken one still count";
  EXPECT_FALSE(MessageBatch::Split({}, [](uint16_t, std::span<const uint8_t>) {})) << "an empty packet";
}
}  // namespace
