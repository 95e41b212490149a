#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A LAN discovery datagram: the game's handshake number, then one framed message.
struct DiscoveryPacket {
  static std::vector<uint8_t> Encode(uint32_t handshake, uint16_t messageId, std::span<const uint8_t> payload);
  enum class Kind { Foreign, Malformed, Valid };
  struct Decoded {
    Kind kind = Kind::Foreign;
    std::vector<uint8_t> payload;
  };
  // Foreign: not this game's (other traffic on the port); Malformed: this game's handshake
  // but not one whole message of that id.
  static Decoded Decode(std::span<const uint8_t> packet, uint32_t handshake, uint16_t messageId);
};
