/*
 * Holds the match's user entries and wrong-code counts, and enforces kicks and bans. CreateAddUser
 * starts a routine that appends to serverUsers, GetUserState looks up a standing in that table,
 * and Update runs Sweep on the server to throw out listed players who are connected. CreateAddUser
 * finds the table through Instance, so it has an effect only between Awake and OnDestroy. Wrong
 * codes are kept in two separate lists, one by address and one by device id.
 */
#include "frontend/ServerLocalUsers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkServer.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

void ServerLocalUsers::Awake() {
  Instance = this;
  serverUsers.clear();
}

void ServerLocalUsers::OnDestroy() {
  // Cleared only while it still points here, so an instance that woke later keeps its
  // registration.
  if (Instance == this) Instance = nullptr;
}

UserState ServerLocalUsers::GetUserState(std::string_view address, std::string_view deviceID) const {
  return user_table::StandingOf(serverUsers, address, deviceID);
}

namespace {
// The count of one address or device id, 0 when it has none.
int TriesOf(const std::vector<ServerLocalUsers::Tries>& tries, std::string_view key) {
  for (const ServerLocalUsers::Tries& entry : tries)
    if (entry.key == key) return entry.count;
  return 0;
}

// A new key starts at 1, so a result of 0 from TriesOf means the key has no entry.
void CountTry(std::vector<ServerLocalUsers::Tries>& tries, std::string_view key) {
  for (ServerLocalUsers::Tries& entry : tries)
    if (entry.key == key) {
      ++entry.count;
      return;
    }
  tries.push_back({std::string(key), 1});
}

// An empty address and a device id that matches nothing ("null", empty) count nothing.
bool CountsDevice(std::string_view deviceID) { return user_table::DeviceMatches(deviceID, deviceID); }

// The user is taken by value because the routine outlives its caller: its own copy survives the
// wait, where a reference to the caller's local would dangle.
Routine AddNextFrame(ServerLocalUsers& table, ServerUser user) {
  if (const ServerUser* existing = user_table::FindDuplicate(table.serverUsers, user)) {
    Log::Info("[ServerUser] " + existing->nick + " already exists as " + EnumName(user.matter));
    co_return;
  }
  co_await NextFrame();
  table.serverUsers.push_back(std::move(user));
}
}  // namespace

void ServerLocalUsers::CreateAddUser(std::string nick, std::string address, std::string deviceID, UserState state,
                                     std::string reason, std::chrono::system_clock::time_point time) {
  ServerLocalUsers* table = Instance;
  // With no table in the scene the request is dropped silently.
  if (!table) return;
  ServerUser user{std::move(nick), std::move(address), std::move(deviceID), state, std::move(reason), time};
  table->StartRoutine(AddNextFrame(*table, std::move(user)));
}

void ServerLocalUsers::Update() {
  updateTimer -= Time::deltaTime;
  // The timer starts at 0, so the first frame with a positive delta sweeps at once, and later
  // sweeps follow about a second apart.
  if (updateTimer >= 0.f) return;
  updateTimer = 1.f;
  if (isServer()) Sweep();
}

void ServerLocalUsers::Sweep() {
  for (const ServerUser& entry : serverUsers) {
    if (entry.matter != UserState::kicked && entry.matter != UserState::banned) continue;
    for (PlayerControl* player : PlayersManager::players.Values()) {
      // The local player is passed over, so the host cannot throw itself out through an entry that
      // matches its own address or device.
      if (player == PlayerControl::Local) continue;
      NetworkConnection* connection = player->connectionToClient();
      const bool sameAddress = connection && !entry.ip.empty() && connection->address == entry.ip;
      if (!sameAddress && !user_table::DeviceMatches(entry.deviceID, player->deviceID)) continue;
      const std::string standing = EnumName(entry.matter);
      Log::Info("[ServerUser] " + player->_playerID + " was in " + standing + " list for: " + entry.description);
      player->KickWithPanel("You've been " + standing + "!", "Reason: " + entry.description, 0.5f);
      // Each entry removes at most one player per sweep; another player matching the same entry
      // has to wait for a later one.
      break;
    }
  }
}

int ServerLocalUsers::WrongCodes(std::string_view address, std::string_view deviceID) const {
  const int ofAddress = address.empty() ? 0 : TriesOf(wrongCodesByAddress_, address);
  const int ofDevice = CountsDevice(deviceID) ? TriesOf(wrongCodesByDevice_, deviceID) : 0;
  // The higher count, not the sum, because one wrong code is usually recorded under both keys: 3
  // by address and 2 by device give 3.
  return std::max(ofAddress, ofDevice);
}

int ServerLocalUsers::CountWrongCode(std::string_view address, std::string_view deviceID) {
  if (!address.empty()) CountTry(wrongCodesByAddress_, address);
  if (CountsDevice(deviceID)) CountTry(wrongCodesByDevice_, deviceID);
  return WrongCodes(address, deviceID);
}
