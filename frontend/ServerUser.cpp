/*
 * Decides which table entries apply to a connection. Matches joins the address test with
 * DeviceMatches, StandingOf applies it across a table, and FindDuplicate runs a similar test among
 * entries of equal standing.
 */
#include "frontend/ServerUser.h"

namespace user_table {
bool DeviceMatches(std::string_view entryDevice, std::string_view device) {
  if (entryDevice.empty() || entryDevice == "null") return false;
  return entryDevice == device;
}

bool Matches(const ServerUser& entry, std::string_view address, std::string_view deviceID) {
  const bool sameAddress = !entry.ip.empty() && entry.ip == address;
  const bool sameDevice = DeviceMatches(entry.deviceID, deviceID);
  if (entry.matter == UserState::admin) return sameAddress && sameDevice;
  return sameAddress || sameDevice;
}

UserState StandingOf(const std::vector<ServerUser>& table, std::string_view address, std::string_view deviceID) {
  UserState standing = UserState::client;
  // The loop runs to the end so that a later entry overrides an earlier one: kicked followed by
  // admin yields admin.
  for (const ServerUser& entry : table)
    if (Matches(entry, address, deviceID)) standing = entry.matter;
  return standing;
}

const ServerUser* FindDuplicate(const std::vector<ServerUser>& table, const ServerUser& candidate) {
  for (const ServerUser& entry : table) {
    if (entry.matter != candidate.matter) continue;
    // Either key is enough here, even for an admin entry, where Matches asks for both.
    const bool sameAddress = !entry.ip.empty() && entry.ip == candidate.ip;
    if (sameAddress || DeviceMatches(entry.deviceID, candidate.deviceID)) return &entry;
  }
  return nullptr;
}
}  // namespace user_table
