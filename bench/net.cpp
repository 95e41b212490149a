// Remote calls from a host to 32 clients over ENet on 127.0.0.1: calls per second and
// bytes on the wire per call and client.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "tests/support/NetFixtures.h"
#include "tests/support/Peer.h"

namespace {
// One run makes 100 x 100 = 10,000 calls, which is 320,000 deliveries over the 32 clients.
constexpr int kClients = 32;
constexpr int kFrames = 100;
constexpr int kCallsPerFrame = 100;
constexpr float kFrameSeconds = 1.f / 60.f;

// The player object of every peer. Its one remote call only counts arrivals, so the figures show
// the cost of the calls and not of any game work.
class Shooter : public NetworkBehaviour {
 public:
  int64_t received = 0;
  void RpcShoot(const std::string&) { ++received; }
  const CallTable& networkCalls() const override {
    static const auto calls = NetworkCalls<Shooter>().ClientRpc(1, "RpcShoot", &Shooter::RpcShoot);
    return calls;
  }
};

// Registered under the name that playerPrefab uses, so host and clients build their copies in the
// same way.
Object* MakeShooter() {
  Object* object = Object::Create("Shooter");
  object->AddComponent<NetworkIdentity>();
  object->AddComponent<Shooter>();
  return object;
}

// Calls heard on the calling peer, on the host's player object.
int64_t Heard() {
  // A peer holds a copy of each player, each with its own count. The calls are made on net id 1
  // alone, so the other copies are passed over; until that one has spawned the result is 0.
  for (NetworkIdentity* identity : NetworkClient::spawned())
    if (identity->connectionToServer() && !identity->isLocalPlayer() && identity->netId() == 1)
      return identity->GetComponent<Shooter>()->received;
  return 0;
}

uint64_t HostBytesSent() {
  // The cast relies on the link having been set to ENet before the host's session object was made.
  return static_cast<EnetTransport*>(NetworkManager::singleton->transport.get())->bytesSent();
}

// Joins all clients on one thread, then gives each client a thread of its own and times the host's
// calls until the last client has heard them. Threads start only after the join, because the
// stepping before it drives the same peers.
void RemoteCallsToThirtyTwoClients(benchmark::State& state) {
  Templates::Register("Shooter", MakeShooter);
  NetTestLink link;
  link.enet = true;
  Peer host("host");
  std::vector<std::unique_ptr<Peer>> clients;
  for (int i = 0; i < kClients; ++i) clients.push_back(std::make_unique<Peer>("client" + std::to_string(i)));

  // The host starts first: the clients need its port, and its player has to be the object with net
  // id 1.
  const uint16_t port = host.Run([&] {
    auto* manager = AddSessionObject(link, "host");
    manager->playerPrefab = Prefab{"Shooter"};
    manager->maxConnections = kClients;
    manager->sendRate = 0;
    manager->StartHost();
    return SessionPort();
  });
  for (auto& client : clients)
    client->Run([&] {
      auto* manager = AddSessionObject(link, "client", port);
      manager->playerPrefab = Prefab{"Shooter"};
      manager->sendRate = 0;
      manager->StartClient();
    });
  std::vector<Peer*> everyone{&host};
  for (auto& client : clients) everyone.push_back(client.get());
  // Each side must know 33 objects, the 32 client players and the host's own. The clients are
  // asked too, since a spawn reaches them later than the host.
  auto allJoined = [&] {
    if (host.Run([] { return NetworkServer::spawned().size(); }) != kClients + 1u) return false;
    for (auto& client : clients)
      if (client->Run([] { return NetworkClient::spawned().size(); }) != kClients + 1u) return false;
    return true;
  };
  // The sleep gives the real sockets time to deliver, and the round limit ends a join that never
  // completes.
  for (int round = 0; round < 3000 && !allJoined(); ++round) {
    for (Peer* peer : everyone) peer->Step(1, kFrameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!allJoined()) {
    state.SkipWithError("the clients did not all join");
    return;
  }

  // Each client runs frames on its own thread until told to stop.
  std::atomic<bool> stop{false};
  // Client threads write these counts and the host's thread reads them, hence the atomics. The
  // size is fixed up front because atomics cannot be moved.
  std::vector<std::atomic<int64_t>> heard(kClients);
  std::vector<std::thread> drivers;
  for (int i = 0; i < kClients; ++i)
    drivers.emplace_back([&, i] {
      clients[i]->Run([&] {
        while (!stop.load()) {
          Engine::Current().Frame(kFrameSeconds);
          heard[i].store(Heard());
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    });

  const int64_t total = static_cast<int64_t>(kFrames) * kCallsPerFrame;
  for (auto _ : state) {
    const uint64_t bytesBefore = host.Run(HostBytesSent);
    const auto start = std::chrono::steady_clock::now();
    auto everyoneHeard = [&] {
      for (const auto& count : heard)
        if (count.load() < total) return false;
      return true;
    };
    host.Run([&] {
      Shooter* shooter = NetworkServer::FindSpawned(1)->GetComponent<Shooter>();
      for (int frame = 0; frame < kFrames; ++frame) {
        // Each batch of 100 calls is followed by one frame, so the load comes in bursts as it
        // would from a running game.
        for (int call = 0; call < kCallsPerFrame; ++call) shooter->SendRpc(&Shooter::RpcShoot, "0.123, -0.456, 0.789");
        Engine::Current().Frame(kFrameSeconds);
      }
      // The host keeps serving until every client has every call: ENet sends what waits
      // for acknowledgements.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // The deadline ends the wait if a client stops hearing calls; the check after the timing
      // then reports it.
      while (!everyoneHeard() && std::chrono::steady_clock::now() < deadline) {
        Engine::Current().Frame(kFrameSeconds);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!everyoneHeard()) {
      state.SkipWithError("not every call arrived");
      // Leaves the loop rather than the function, so that the client threads are still stopped and
      // joined.
      break;
    }
    const double bytes = static_cast<double>(host.Run(HostBytesSent) - bytesBefore);
    state.SetIterationTime(seconds);
    // A call counts once however many clients hear it: 10,000 calls in 2 s are 5,000 per second.
    // The bytes are divided by all 320,000 deliveries.
    state.counters["calls_per_s"] = static_cast<double>(total) / seconds;
    state.counters["bytes_per_call_per_client"] = bytes / static_cast<double>(total * kClients);
    std::printf("remote calls per second, each to %d clients: %.0f\n", kClients, static_cast<double>(total) / seconds);
    std::printf("bytes per call per client (UDP, headers and acknowledgements included): %.1f\n",
                bytes / static_cast<double>(total * kClients));
  }
  // The drivers loop until this is set, so it must come before the joins. They use the locals
  // above by reference and have to end before those go away.
  stop.store(true);
  for (auto& driver : drivers) driver.join();
}
}  // namespace

// One iteration only, because the received counts are never reset: in a second one they would
// already be at the total and the wait would end at once.
BENCHMARK(RemoteCallsToThirtyTwoClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
