#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "match/SharedTypes.h"

// One entry of the host's user table: a standing given to a connection, matched by its
// network address or the device id its client reported.
struct ServerUser {
  std::string nick;
  std::string ip;
  std::string deviceID;
  UserState matter = UserState::client;
  std::string description;
  std::chrono::system_clock::time_point date;
};

namespace user_table {
// The device id is chosen by the client, so "null" and empty ids never match anything.
bool DeviceMatches(std::string_view entryDevice, std::string_view device);
// A kick or ban follows either the address or the device id. An admin entry needs both,
// because a client can claim any device id and several players can share one address.
bool Matches(const ServerUser& entry, std::string_view address, std::string_view deviceID);
// The standing of the last matching entry, in table order; `client` when none matches.
UserState StandingOf(const std::vector<ServerUser>& table, std::string_view address, std::string_view deviceID);
// An entry that already gives `candidate`'s standing to the same address or device id.
const ServerUser* FindDuplicate(const std::vector<ServerUser>& table, const ServerUser& candidate);
}  // namespace user_table
