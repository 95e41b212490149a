/*
 * Queues outgoing messages as framed bytes in packets until TakePackets hands them on, and drops
 * whatever is sent after Disconnect while keeping what was queued before it.
 */
#include "engine/net/NetworkConnection.h"

#include "engine/core/Log.h"
#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkLimits.h"

NetworkConnection::NetworkConnection(int id, std::string addressText)
    : connectionId(id), address(std::move(addressText)) {}

NetworkConnection::~NetworkConnection() = default;

void NetworkConnection::Disconnect() { disconnectRequested_ = true; }

void NetworkConnection::Send(uint16_t messageId, std::span<const uint8_t> payload, std::string_view name) {
  if (disconnectRequested_) return;
  const size_t framed = MessageBatch::FramedSize(payload.size());
  if (framed > NetworkLimits::maxPacketBytes) {
    Log::Error("[NetworkConnection] " + std::string(name) + " is too large to send (" + std::to_string(framed) +
               " bytes)");
    return;
  }
  // A message is not split across packets: with the last packet at 17,039,300 bytes and 100 more
  // to add, the total passes the cap of 17,039,360, so a new packet starts.
  if (packets_.empty() || packets_.back().size() + framed > NetworkLimits::maxPacketBytes) packets_.emplace_back();
  MessageBatch::Append(packets_.back(), messageId, payload);
}

void NetworkConnection::RefuseOverCap(std::string_view name) {
  Log::Error("[NetworkConnection] " + std::string(name) + " not sent: a field is over its size cap");
}

std::vector<std::vector<uint8_t>> NetworkConnection::TakePackets() {
  std::vector<std::vector<uint8_t>> packets;
  // The swap leaves the queue empty, so no message is handed on twice.
  packets.swap(packets_);
  return packets;
}
