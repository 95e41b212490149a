#pragma once
#include <cstddef>

// Hard caps of the wire format. Writers refuse to exceed them and readers fail on any
// value that claims more, so no peer can make another allocate beyond them.
struct NetworkLimits {
  static constexpr size_t maxStringBytes = 64 * 1024;
  static constexpr size_t maxByteArrayBytes = 16 * 1024 * 1024;
  // One packet: room for a full byte array with its call header and a few strings.
  static constexpr size_t maxPacketBytes = maxByteArrayBytes + 256 * 1024;
  // A LAN discovery datagram.
  static constexpr size_t maxDiscoveryBytes = 4096;
};
