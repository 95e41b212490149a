#pragma once
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "frontend/ServerUser.h"

// The host's user table of the match scene: admins, kicked and banned players, matched by
// connection address or device id. It lives in memory and starts empty with every match;
// once a second the host throws out kicked and banned players again.
class ServerLocalUsers : public NetworkBehaviour {
 public:
  static inline thread_local ServerLocalUsers* Instance = nullptr;

  // Only a value above 0 can match a typed code. Never logged.
  int secretAdminCode = 0;
  std::vector<ServerUser> serverUsers;
  float updateTimer = 0.f;

  UserState GetUserState(std::string_view address, std::string_view deviceID) const;
  // Adds the entry one frame later unless one with the same standing already matches it.
  static void CreateAddUser(std::string nick, std::string address, std::string deviceID, UserState state,
                            std::string reason, std::chrono::system_clock::time_point time);

  struct Tries {
    std::string key;
    int count = 0;
  };
  // Wrong admin codes typed this match, counted against the sender's address and its device
  // id alike; the higher of the two counts. Heart-beats and reconnecting change nothing.
  int WrongCodes(std::string_view address, std::string_view deviceID) const;
  // Counts one more wrong code and returns the sender's count.
  int CountWrongCode(std::string_view address, std::string_view deviceID);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Sweep();
  std::vector<Tries> wrongCodesByAddress_;
  std::vector<Tries> wrongCodesByDevice_;
};
