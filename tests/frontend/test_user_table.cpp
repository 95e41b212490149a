/*
 * Checks how the server's user table decides the standing of a player. StandingOf compares an
 * address and a device id with the entries and returns the state of the last match, or client if
 * there is none; FindDuplicate looks for an entry that already says the same as a new one.
 */
#include <gtest/gtest.h>

#include "frontend/ServerUser.h"

namespace {
// The nick is the same everywhere, so no result below can depend on it.
ServerUser Entry(std::string ip, std::string device, UserState state) {
  ServerUser user;
  user.nick = "nick";
  user.ip = std::move(ip);
  user.deviceID = std::move(device);
  user.matter = state;
  return user;
}

TEST(UserTable, TheLastMatchingEntryGivesTheStanding) {
  using namespace user_table;
  EXPECT_EQ(StandingOf({}, "1.2.3.4", "dev"), UserState::client);
  // The two entries share a device id, so the first lookup matches both and the order of the table
  // decides.
  std::vector<ServerUser> table = {Entry("1.2.3.4", "dev", UserState::admin), Entry("9.9.9.9", "dev", UserState::kicked)};
  EXPECT_EQ(StandingOf(table, "1.2.3.4", "dev"), UserState::kicked) << "the later kick wins over the admin";
  EXPECT_EQ(StandingOf(table, "5.5.5.5", "other"), UserState::client);
  EXPECT_EQ(StandingOf(table, "9.9.9.9", "other"), UserState::kicked) << "a kick follows the address alone";
}

TEST(UserTable, AnAdminNeedsBothAddressAndDeviceAndNullDevicesNeverMatch) {
  using namespace user_table;
  std::vector<ServerUser> table = {Entry("1.2.3.4", "dev", UserState::admin)};
  EXPECT_EQ(StandingOf(table, "1.2.3.4", "dev"), UserState::admin);
  EXPECT_EQ(StandingOf(table, "1.2.3.4", "other"), UserState::client) << "a shared address is not enough";
  EXPECT_EQ(StandingOf(table, "5.6.7.8", "dev"), UserState::client) << "a claimed device id is not enough";

  // An id of "null" or an empty one stands for no known device. Matching on it would ban every
  // player without an id, so these entries work through their address alone.
  std::vector<ServerUser> bans = {Entry("1.1.1.1", "null", UserState::banned), Entry("2.2.2.2", "", UserState::banned)};
  EXPECT_EQ(StandingOf(bans, "3.3.3.3", "null"), UserState::client);
  EXPECT_EQ(StandingOf(bans, "3.3.3.3", ""), UserState::client);
  EXPECT_EQ(StandingOf(bans, "2.2.2.2", ""), UserState::banned);
}

TEST(UserTable, ADuplicateHasTheSameStandingAndAddressOrDevice) {
  using namespace user_table;
  std::vector<ServerUser> table = {Entry("1.1.1.1", "dev", UserState::banned)};
  EXPECT_NE(FindDuplicate(table, Entry("2.2.2.2", "dev", UserState::banned)), nullptr);
  // The address is the same but the state differs, so this is a new entry. In the next line the
  // state is the same, but neither the address nor the "null" device matches.
  EXPECT_EQ(FindDuplicate(table, Entry("1.1.1.1", "dev", UserState::kicked)), nullptr);
  EXPECT_EQ(FindDuplicate(table, Entry("2.2.2.2", "null", UserState::banned)), nullptr);
}
}  // namespace
