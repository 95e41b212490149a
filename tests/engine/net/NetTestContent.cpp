/*
 * Supplies the objects, scenes and peers that network tests run on. The behaviours record every
 * call they receive as text, and the manager logs its callbacks, so a test can compare what
 * arrived and in which order. SessionPeers registers the content, starts a host and joins clients
 * to the port the host reports, so the host must start first. The lookup helpers at the end ask
 * NetworkClient, so they answer for the peer in whose Run they are called.
 */
#include "tests/engine/net/NetTestContent.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkConnection.h"
#include "engine/net/NetworkIdentity.h"

void EchoBehaviour::CmdSay(const std::string& text) {
  heard.push_back("cmd:" + text);
  // -2 marks a call that ran without a sender.
  lastSender = commandSender() ? commandSender()->connectionId : -2;
}

void EchoBehaviour::CmdVote(uint32_t choice) {
  heard.push_back("vote:" + std::to_string(choice));
  lastSender = commandSender() ? commandSender()->connectionId : -2;
}

// Puts one value of each parameter type through a call and joins them into one entry. The byte
// vector is recorded by its length alone, and the float with six decimals, so 1.5 reads as
// 1.500000. The string is taken by value here and by reference elsewhere, which covers both
// signatures.
void EchoBehaviour::CmdEveryType(std::string text, uint8_t byte, const std::vector<uint8_t>& bytes, bool flag,
                                 int32_t number, uint32_t id, uint16_t port, float value) {
  heard.push_back("all:" + text + "|" + std::to_string(byte) + "|" + std::to_string(bytes.size()) + "|" +
                  (flag ? "true" : "false") + "|" + std::to_string(number) + "|" + std::to_string(id) + "|" +
                  std::to_string(port) + "|" + std::to_string(value));
}

void EchoBehaviour::RpcShout(const std::string& text) { heard.push_back("rpc:" + text); }

void EchoBehaviour::TargetWhisper(const std::vector<uint8_t>& bytes, int32_t size, const std::string& id) {
  // Records the real length beside the length the sender stated, so a payload cut short shows as
  // two different numbers.
  heard.push_back("target:" + id + ":" + std::to_string(bytes.size()) + "/" + std::to_string(size));
}

void EchoBehaviour::CmdThrow() { throw std::runtime_error("handler failed"); }

// The table is built on the first call and lives until the program ends, so returning a reference
// is fine. An id identifies a call within its own class: GunBehaviour starts again at 1. CmdVote
// is the one command registered with AnyConnection.
const CallTable& EchoBehaviour::networkCalls() const {
  static const auto calls = NetworkCalls<EchoBehaviour>()
                                .Command(1, "CmdSay", &EchoBehaviour::CmdSay)
                                .Command(2, "CmdVote", &EchoBehaviour::CmdVote, CallAccess::AnyConnection)
                                .Command(3, "CmdEveryType", &EchoBehaviour::CmdEveryType)
                                .ClientRpc(4, "RpcShout", &EchoBehaviour::RpcShout)
                                .TargetRpc(5, "TargetWhisper", &EchoBehaviour::TargetWhisper)
                                .Command(6, "CmdThrow", &EchoBehaviour::CmdThrow);
  return calls;
}

const CallTable& GunBehaviour::networkCalls() const {
  static const auto calls = NetworkCalls<GunBehaviour>()
                                .ClientRpc(1, "RpcFire", &GunBehaviour::RpcFire)
                                .Command(2, "CmdAim", &GunBehaviour::CmdAim);
  return calls;
}

void TestNetworkManager::OnStartServer() { Log::Info("[TestManager] start server"); }
void TestNetworkManager::OnStartHost() { Log::Info("[TestManager] start host"); }
void TestNetworkManager::OnStartClient() { Log::Info("[TestManager] start client"); }
void TestNetworkManager::OnStopServer() { Log::Info("[TestManager] stop server"); }
void TestNetworkManager::OnStopClient() { Log::Info("[TestManager] stop client"); }

void TestNetworkManager::OnServerConnect(NetworkConnection& connection) {
  Log::Info("[TestManager] server connect " + connection.address);
}

void TestNetworkManager::OnServerDisconnect(NetworkConnection& connection) {
  Log::Info("[TestManager] server disconnect " + connection.address);
}

// The connection is a pointer and goes unused, so null does no harm here.
void TestNetworkManager::OnServerError(NetworkConnection*, const std::string& error) {
  Log::Info("[TestManager] server error: " + error);
}

void TestNetworkManager::OnServerTransportException(NetworkConnection*, const std::string& what) {
  Log::Info("[TestManager] server exception: " + what);
}

void TestNetworkManager::OnServerSceneChanged(const std::string& sceneName) {
  Log::Info("[TestManager] server scene " + sceneName);
}

void TestNetworkManager::OnClientConnect() {
  // The base class does its own work first, so the log line means that this work is finished.
  // OnClientDisconnect and OnClientSceneChanged keep the same order.
  NetworkManager::OnClientConnect();
  Log::Info("[TestManager] client connect");
}

void TestNetworkManager::OnClientDisconnect() {
  NetworkManager::OnClientDisconnect();
  Log::Info("[TestManager] client disconnect");
}

void TestNetworkManager::OnClientError(const std::string& error) { Log::Info("[TestManager] client error: " + error); }

void TestNetworkManager::OnClientSceneChanged() {
  NetworkManager::OnClientSceneChanged();
  Log::Info("[TestManager] client scene");
}

namespace {
std::once_flag registered;

// The gun is a child object without an identity of its own, which is why GunOf has to search the
// children of the player's identity.
Object* MakePlayer() {
  Object* player = Object::Create("NetPlayer");
  player->AddComponent<NetworkIdentity>();
  player->AddComponent<EchoBehaviour>();
  Object* gun = Object::Create("Gun");
  gun->transform().SetParent(&player->transform(), false);
  gun->AddComponent<GunBehaviour>();
  return player;
}

Object* MakeCrate() {
  Object* crate = Object::Create("NetCrate");
  crate->AddComponent<NetworkIdentity>();
  crate->AddComponent<EchoBehaviour>();
  return crate;
}
}  // namespace

void RegisterNetTestContent() {
  // Templates and scenes are registered for the whole process, while every SessionPeers asks for
  // them, so only the first request may run.
  std::call_once(registered, [] {
    Templates::Register("NetPlayer", MakePlayer);
    Templates::Register("NetCrate", MakeCrate);
    SceneManager::RegisterScene(0, "NetMenu", [](Scene&) { Object::Create("MenuCamera"); });
    SceneManager::RegisterScene(1, "NetArena", [](Scene&) {
      Object::Create("Ground");
      Object* controller = Object::Create("Controller");
      // The controller belongs to the scene and not to a template, so it gets a fixed scene id,
      // the one Controller() looks for.
      controller->AddComponent<NetworkIdentity>()->sceneId = 1;
      controller->AddComponent<EchoBehaviour>();
    });
  });
}

// The names must match those in RegisterNetTestContent, as scenes and prefabs are referred to by
// name alone.
void ConfigureTestManager(TestNetworkManager& manager) {
  manager.onlineScene = "NetArena";
  manager.offlineScene = "NetMenu";
  manager.playerPrefab = Prefab{"NetPlayer"};
  manager.spawnPrefabs = {Prefab{"NetCrate"}};
  manager.maxConnections = 8;
}

// The content is registered here, before any peer can start and look up a scene or template.
SessionPeers::SessionPeers(bool enet) {
  link.enet = enet;
  RegisterNetTestContent();
}

void SessionPeers::StartHost(const std::function<void(TestNetworkManager&)>& configure) {
  port = host.Run([&] {
    auto* manager = AddSessionObject<TestNetworkManager>(link, "host");
    ConfigureTestManager(*manager);
    // Runs after the defaults and before the start, so a test can override any setting while it
    // still counts.
    if (configure) configure(*manager);
    manager->StartHost();
    // The port is read once the host has started and is kept for Join, which passes it to each
    // client.
    return SessionPort();
  });
}

void SessionPeers::Join(Peer& peer, const std::function<void(TestNetworkManager&)>& configure) {
  peer.Run([&] {
    auto* manager = AddSessionObject<TestNetworkManager>(link, peer.name(), port);
    ConfigureTestManager(*manager);
    if (configure) configure(*manager);
    manager->StartClient();
  });
}

// The host plays as well, so three peers make three players. Each peer must see all three and have
// its own before the session counts as ready.
void SessionPeers::StartAll() {
  StartHost();
  Join(client1);
  Join(client2);
  const bool joined = Until([&] {
    auto three = [] { return PlayerIds().size() == 3 && NetworkClient::localPlayer() != nullptr; };
    return host.Run(three) && client1.Run(three) && client2.Run(three);
  });
  // This failure is not fatal, so the calling test goes on after it.
  if (!joined) ADD_FAILURE() << "the three peers did not all get three player objects";
}

bool SessionPeers::Until(const std::function<bool()>& done, int maxFrames) {
  return StepUntil({&host, &client1, &client2}, done, maxFrames);
}

// Steps just the peers it is given, so a test can leave another one standing still while it waits.
bool SessionPeers::UntilOn(std::initializer_list<Peer*> peers, const std::function<bool()>& done, int maxFrames) {
  return StepUntil(peers, done, maxFrames);
}

uint32_t LocalPlayerId() {
  NetworkIdentity* player = NetworkClient::localPlayer();
  // 0 means that this peer has no player yet.
  return player ? player->netId() : 0;
}

std::vector<uint32_t> PlayerIds() {
  std::vector<uint32_t> ids;
  // Crates and the scene's controller are spawned too, so the template name picks out the players.
  for (NetworkIdentity* identity : NetworkClient::spawned())
    if (identity->gameObject().templateName == "NetPlayer") ids.push_back(identity->netId());
  return ids;
}

// Gives null when this peer knows no object by that id, for instance before the spawn has reached
// it.
EchoBehaviour* EchoOf(uint32_t netId) {
  NetworkIdentity* identity = NetworkClient::FindSpawned(netId);
  return identity ? identity->GetComponent<EchoBehaviour>() : nullptr;
}

GunBehaviour* GunOf(uint32_t netId) {
  NetworkIdentity* identity = NetworkClient::FindSpawned(netId);
  return identity ? identity->GetComponentInChildren<GunBehaviour>() : nullptr;
}

// Gives null until the scene's controller is among this peer's spawned objects.
EchoBehaviour* Controller() {
  for (NetworkIdentity* identity : NetworkClient::spawned())
    if (identity->sceneId == 1) return identity->GetComponent<EchoBehaviour>();
  return nullptr;
}
