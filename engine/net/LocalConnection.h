#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/NetworkConnection.h"

// The in-process link between a host's server and its own client: what one side flushes,
// the other reads at the same network flush. Both ends have connection id 0.
class LocalConnection : public NetworkConnection {
 public:
  struct Pipe {
    std::vector<std::vector<uint8_t>> toServer;
    std::vector<std::vector<uint8_t>> toClient;
  };
  enum class End { Server, Client };

  LocalConnection(std::shared_ptr<Pipe> pipe, End end);
  float rtt() const override { return 0.f; }
  void Flush() override;
  // What the other end has flushed toward this one.
  std::vector<std::vector<uint8_t>> TakeIncoming();

 private:
  std::shared_ptr<Pipe> pipe_;
  End end_;
};
