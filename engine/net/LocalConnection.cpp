/*
 * Moves packets between two ends that share a Pipe, each writing the list the other reads. It
 * takes no lock, so both ends belong on one thread.
 */
#include "engine/net/LocalConnection.h"

LocalConnection::LocalConnection(std::shared_ptr<Pipe> pipe, End end)
    : NetworkConnection(0, "localhost"), pipe_(std::move(pipe)), end_(end) {}

void LocalConnection::Flush() {
  auto& outbox = end_ == End::Server ? pipe_->toClient : pipe_->toServer;
  for (auto& packet : TakePackets()) outbox.push_back(std::move(packet));
}

std::vector<std::vector<uint8_t>> LocalConnection::TakeIncoming() {
  std::vector<std::vector<uint8_t>> incoming;
  // Swapping also empties the list, so each packet is delivered once.
  incoming.swap(end_ == End::Server ? pipe_->toServer : pipe_->toClient);
  return incoming;
}
