#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

// The dedicated server's entry in the web server list: it asks the service for its public
// address, creates the entry, then refreshes it 3 s after each refresh reply. Any failure
// ends it for the rest of the match.
class ServerListEntry {
 public:
  static constexpr float requestTimeout = 10.f;

  // What the entry reports, read when each form is built.
  struct Source {
    std::string serverLink;
    std::function<int()> port;
    std::function<int()> playerCount;
    std::function<int()> connectionLimit;
    std::function<std::string()> serverName;
  };

  explicit ServerListEntry(Source source) : source_(std::move(source)) {}

  // The step routine; its owner starts it once per match.
  Routine Share();
  int32_t sharedSvId() const { return sharedSvId_; }

 private:
  std::string PlayersText() const;

  Source source_;
  int32_t sharedSvId_ = 0;
};
