#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// A packet carries one or more messages in order, each framed as its id (16 bits), its
// payload length (variable-length) and the payload, so that many small messages share
// one transport packet.
struct MessageBatch {
  static void Append(std::vector<uint8_t>& packet, uint16_t messageId, std::span<const uint8_t> payload);
  static size_t FramedSize(size_t payloadBytes);

  using Visitor = std::function<void(uint16_t messageId, std::span<const uint8_t> payload)>;
  // Visits the messages in order. An empty packet or a frame that does not fit what is
  // left stops the walk and returns false; the messages before it were visited.
  static bool Split(std::span<const uint8_t> packet, const Visitor& visit);
};
