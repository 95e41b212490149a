#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

// A typed network message: a struct with a fixed id, a name for the log and its codec
// next to it. Ids below firstGameMessageId belong to the engine.
//
//   struct CustomCharacterMessage {
//     static constexpr uint16_t messageId = 100;
//     static constexpr std::string_view messageName = "CustomCharacterMessage";
//     int32_t chosenClass = 0;
//     void Serialize(NetworkWriter& writer) const { writer.WriteInt32(chosenClass); }
//     void Deserialize(NetworkReader& reader) { chosenClass = reader.ReadInt32(); }
//   };
template <class T>
concept NetworkMessage = std::default_initializable<T> &&
    requires(const T& message, T& target, NetworkWriter& writer, NetworkReader& reader) {
  { T::messageId } -> std::convertible_to<uint16_t>;
  { T::messageName } -> std::convertible_to<std::string_view>;
  message.Serialize(writer);
  target.Deserialize(reader);
};

inline constexpr uint16_t firstGameMessageId = 100;

// The message, or nothing when its payload is malformed or has bytes left over.
template <NetworkMessage T>
std::optional<T> DecodeMessage(std::span<const uint8_t> payload) {
  NetworkReader reader(payload);
  T message;
  message.Deserialize(reader);
  if (!reader.complete()) return std::nullopt;
  return message;
}
