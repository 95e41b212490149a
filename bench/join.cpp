// How long a headless client takes from its start to its team choice and to its first
// deploy on Durareze: five joins of `hedgerow --headless --autoplay` to a real
// `hedgerow-server` on loopback, timed on the wall clock. The floor is the same join on a
// manual clock, where a frame costs no time: the waits of the start-up, the transfer and the
// map build added up at the client's frame rate.
//   build/bench/bench_join
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Time.h"
#include "soldier/PlayerControl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DedicatedServerPeer.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kJoins = 5;
constexpr auto kJoinLimit = 120s;
// The client's own team choice and deploy, as it logs them.
constexpr const char* kTeamLine = " switched to ";
constexpr const char* kDeployLine = " deployed at ";

// Play starts a second into the match, so that a deploy waits for the join alone.
std::string ServerConfig(int port) {
  return "starting port = " + std::to_string(port) +
         "\nmatch map = Durareze\nmatch type = conquest\nmax bots = 0\nwait time = 1\n";
}

struct Join {
  double team = 0.0;
  double deploy = 0.0;
};

// One join of the real client program, or none when it did not deploy in time.
std::optional<Join> TimeOneJoin(const fs::path& home, int port) {
  const Clock::time_point start = Clock::now();
  ChildProcess client(HEDGEROW_CLIENT_PATH, {"--headless", "--autoplay", "--home", home.string(), "--join",
                                             "127.0.0.1:" + std::to_string(port)});
  const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
  if (!client.WaitForLine(kTeamLine, kJoinLimit)) return std::nullopt;
  Join join{.team = since()};
  if (!client.WaitForLine(kDeployLine, kJoinLimit)) return std::nullopt;
  join.deploy = since();
  client.Signal(SIGTERM);
  client.WaitForExit(10s);
  return join;
}

// The same join with peers on a manual clock, frames of the client's default frame rate.
std::optional<Join> FloorJoin(int port) {
  const float frame = 1.f / static_cast<float>(kDefaultFrameRate);
  const std::unique_ptr<Peer> server = StartDedicatedServer(ServerConfig(port));
  if (!StepUntil(
          {server.get()},
          [&] { return server->Run([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; }); },
          20000, frame))
    return std::nullopt;
  Peer client("client");
  JoinWithAutoplay(client, port);
  const auto clientSeconds = [&] { return client.Run([] { return Time::realtimeAsDouble; }); };
  const auto chose = [&] { return client.Run([] { return PlayerControl::Local && PlayerControl::Local->team != "Lobby"; }); };
  const auto deployed = [&] { return client.Run([] { return PlayerControl::Local && PlayerControl::Local->ready; }); };
  constexpr int kMaxFrames = 60 * 120;
  if (!StepUntil({server.get(), &client}, chose, kMaxFrames, frame)) return std::nullopt;
  Join join{.team = clientSeconds()};
  if (!StepUntil({server.get(), &client}, deployed, kMaxFrames, frame)) return std::nullopt;
  join.deploy = clientSeconds();
  return join;
}

void Print(const char* name, std::vector<double> seconds, double floor) {
  std::sort(seconds.begin(), seconds.end());
  std::printf("%s min=%.2f median=%.2f max=%.2f floor=%.2f\n", name, seconds.front(), seconds[seconds.size() / 2],
              seconds.back(), floor);
}
}  // namespace

int main() {
  const int floorPort = FreeUdpPort();
  const std::optional<Join> floor = FloorJoin(floorPort);
  if (!floor) {
    std::fprintf(stderr, "bench_join: the join on the manual clock did not deploy\n");
    return 1;
  }

  const fs::path home = fs::temp_directory_path() / ("hedgerow-bench-join-" + std::to_string(::getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "server");
  const int port = FreeUdpPort();
  std::ofstream(home / "server" / "ServerConfig.txt") << ServerConfig(port);
  int status = 0;
  {
    ChildProcess server(HEDGEROW_SERVER_PATH, {"--home", (home / "server").string()});
    std::vector<double> team, deploy;
    if (!server.WaitForLine(kTeamLine, kJoinLimit)) {
      std::fprintf(stderr, "bench_join: the server did not host its match\n");
      status = 1;
    }
    for (int i = 0; status == 0 && i < kJoins; ++i) {
      const std::optional<Join> join = TimeOneJoin(home / "client", port);
      if (!join) {
        std::fprintf(stderr, "bench_join: join %d did not deploy within %lld s\n", i + 1,
                     static_cast<long long>(kJoinLimit.count()));
        status = 1;
        break;
      }
      team.push_back(join->team);
      deploy.push_back(join->deploy);
    }
    if (status == 0) {
      Print("join_team_s", team, floor->team);
      Print("join_deploy_s", deploy, floor->deploy);
    }
    server.Signal(SIGTERM);
    server.WaitForExit(10s);
  }
  fs::remove_all(home);
  return status;
}
