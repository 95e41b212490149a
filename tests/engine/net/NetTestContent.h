#pragma once
// A small networked game for the session tests: a player template with two networked
// behaviours, a spawnable crate, a menu and an arena scene with one scene object, a test
// message and a session manager that logs its callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/NetworkMessage.h"
#include "tests/support/NetFixtures.h"
#include "tests/support/Peer.h"

class EchoBehaviour : public NetworkBehaviour {
 public:
  // What this copy heard, in order.
  std::vector<std::string> heard;
  int lastSender = -1;
  std::vector<std::string> started;

  void CmdSay(const std::string& text);
  void CmdVote(uint32_t choice);
  void CmdEveryType(std::string text, uint8_t byte, const std::vector<uint8_t>& bytes, bool flag, int32_t number,
                    uint32_t id, uint16_t port, float value);
  void RpcShout(const std::string& text);
  void TargetWhisper(const std::vector<uint8_t>& bytes, int32_t size, const std::string& id);
  void CmdThrow();

  const CallTable& networkCalls() const override;
  void OnStartServer() override { started.push_back("server"); }
  void OnStartClient() override { started.push_back("client"); }
  void OnStartLocalPlayer() override { started.push_back("local"); }
};

// On a child of the player: its calls address the second behaviour of the object.
class GunBehaviour : public NetworkBehaviour {
 public:
  std::vector<float> fired;
  uint16_t aim = 0;

  void RpcFire(float angle) { fired.push_back(angle); }
  void CmdAim(uint16_t value) { aim = value; }
  const CallTable& networkCalls() const override;
};

struct NoteMessage {
  static constexpr uint16_t messageId = 200;
  static constexpr std::string_view messageName = "NoteMessage";
  std::string text;
  int32_t number = 0;
  void Serialize(NetworkWriter& writer) const {
    writer.WriteString(text);
    writer.WriteInt32(number);
  }
  void Deserialize(NetworkReader& reader) {
    text = reader.ReadString();
    number = reader.ReadInt32();
  }
};

class TestNetworkManager : public NetworkManager {
 public:
  void OnStartServer() override;
  void OnStartHost() override;
  void OnStartClient() override;
  void OnStopServer() override;
  void OnStopClient() override;
  void OnServerConnect(NetworkConnection& connection) override;
  void OnServerDisconnect(NetworkConnection& connection) override;
  void OnServerError(NetworkConnection* connection, const std::string& error) override;
  void OnServerTransportException(NetworkConnection* connection, const std::string& what) override;
  void OnServerSceneChanged(const std::string& sceneName) override;
  void OnClientConnect() override;
  void OnClientDisconnect() override;
  void OnClientError(const std::string& error) override;
  void OnClientSceneChanged() override;
};

// Templates "NetPlayer" and "NetCrate", scenes "NetMenu" (0) and "NetArena" (1, with the
// scene object "Controller" of scene id 1); once per process.
void RegisterNetTestContent();

// A host and two clients of the test game, each a peer of its own.
struct SessionPeers {
  explicit SessionPeers(bool enet);

  NetTestLink link;
  Peer host{"host"};
  Peer client1{"client1"};
  Peer client2{"client2"};
  uint16_t port = 0;

  void StartHost(const std::function<void(TestNetworkManager&)>& configure = {});
  void Join(Peer& peer, const std::function<void(TestNetworkManager&)>& configure = {});
  // Host and both clients joined, each with three player objects.
  void StartAll();
  bool Until(const std::function<bool()>& done, int maxFrames = 900);
  bool UntilOn(std::initializer_list<Peer*> peers, const std::function<bool()>& done, int maxFrames = 900);
};

// Run on a peer.
uint32_t LocalPlayerId();
std::vector<uint32_t> PlayerIds();
EchoBehaviour* EchoOf(uint32_t netId);
GunBehaviour* GunOf(uint32_t netId);
// This peer's copy of the scene object "Controller".
EchoBehaviour* Controller();
void ConfigureTestManager(TestNetworkManager& manager);
