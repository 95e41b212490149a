// What a full match costs the dedicated server: the shipped scenes in one process, a
// dedicated server's peer hosting Durareze in conquest with up to 32 bots and 4 tanks, and
// one headless client peer that joins it over UDP on loopback and plays through autoplay.
// For 0, 8, 16 and 32 bots it runs 120 s of match time as fast as the machine allows and
// prints the server's CPU time per match second, the bytes a second it sends the client and
// the process's peak resident memory (both peers); the lines marked `realtime` run the same
// for 30 s at the real frame rate and give CPU time per wall second, and the `idle` line the
// server alone with no player at all. Each case runs in a process of its own, so that its
// peak memory is its own.
//   build/bench/bench_server_match
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/net/EnetTransport.h"
#include "match/CustomNetworkManager.h"
#include "soldier/PlayerControl.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DedicatedServerPeer.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kVehicles = 4;
constexpr int kBotCases[] = {0, 8, 16, 32};
constexpr double kMatchSeconds = 120.0;
constexpr double kRealtimeSeconds = 30.0;
// The server's frame: the session's send rate, as on the real server.
constexpr float kServerFrame = 1.f / 30.f;
constexpr float kClientFrame = 1.f / static_cast<float>(kDefaultFrameRate);
constexpr int kJoinFrames = 30 * 300;

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The process's peak resident memory in megabytes.
double PeakRssMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0.0;
}

uint64_t BytesSent() {
  const CustomNetworkManager* manager = CustomNetworkManager::Instance();
  const auto* transport = manager ? dynamic_cast<const EnetTransport*>(manager->transport.get()) : nullptr;
  return transport ? transport->bytesSent() : 0;
}

struct Sample {
  double cpu = 0.0;
  uint64_t bytes = 0;
};

enum class Mode { fast, realtime, idle };

// Frames of each peer at its own frame rate on the wall clock for `seconds`, sleeping between
// them as the programs' main loops do; how long it took.
double RunOnTheWallClock(const std::vector<std::pair<Peer*, float>>& peers, double seconds) {
  const Clock::time_point begin = Clock::now();
  std::vector<Clock::time_point> next(peers.size(), begin), last(peers.size(), begin);
  while (Clock::now() - begin < std::chrono::duration<double>(seconds)) {
    for (size_t i = 0; i < peers.size(); ++i) {
      const Clock::time_point now = Clock::now();
      if (now < next[i]) continue;
      peers[i].first->Step(1, std::chrono::duration<float>(now - last[i]).count());
      last[i] = now;
      next[i] += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(peers[i].second));
    }
    std::this_thread::sleep_until(*std::min_element(next.begin(), next.end()));
  }
  return std::chrono::duration<double>(Clock::now() - begin).count();
}

// Runs one case; prints its line, or says why it could not.
int RunCase(int bots, Mode mode) {
  const int port = FreeUdpPort();
  const std::unique_ptr<Peer> server =
      StartDedicatedServer("starting port = " + std::to_string(port) +
                           "\nmatch map = Durareze\nmatch type = conquest\nmax bots = " + std::to_string(bots) +
                           "\nmax vehicle = " + std::to_string(kVehicles) + "\n");
  const auto hosting = [&] {
    return server->Run([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; });
  };
  if (!StepUntil({server.get()}, hosting, kJoinFrames, kServerFrame)) {
    std::fprintf(stderr, "bench_server_match: the server did not host Durareze\n");
    return 1;
  }
  const auto sample = [&] {
    return server->Run([] { return Sample{ThreadCpuSeconds(), BytesSent()}; });
  };
  if (mode == Mode::idle) {
    const Sample start = sample();
    const double seconds = RunOnTheWallClock({{server.get(), kServerFrame}}, kRealtimeSeconds);
    const Sample end = sample();
    std::printf("idle bots=0 players=0 cpu_ms_per_wall_s=%.1f peak_rss_mb=%.0f\n",
                (end.cpu - start.cpu) * 1000.0 / seconds, PeakRssMegabytes());
    return 0;
  }

  Peer client("client");
  JoinWithAutoplay(client, port);
  const auto joined = [&] {
    return client.Run([] { return PlayerControl::Local && PlayerControl::Local->team != "Lobby"; });
  };
  if (!StepUntil({server.get(), &client}, joined, kJoinFrames, kServerFrame)) {
    std::fprintf(stderr, "bench_server_match: the client did not join\n");
    return 1;
  }

  const Sample start = sample();
  double seconds = kMatchSeconds;
  if (mode == Mode::realtime) {
    seconds = RunOnTheWallClock({{server.get(), kServerFrame}, {&client, kClientFrame}}, kRealtimeSeconds);
  } else {
    const int frames = static_cast<int>(kMatchSeconds / kServerFrame);
    for (int i = 0; i < frames; ++i) StepAll({server.get(), &client}, 1, kServerFrame);
  }
  const Sample end = sample();
  const bool stillThere = joined();
  const bool realtime = mode == Mode::realtime;
  std::printf("%sbots=%d vehicles=%d cpu_ms_per_%s=%.1f bytes_per_s_to_client=%.0f peak_rss_mb=%.0f%s\n",
              realtime ? "realtime " : "", bots, kVehicles, realtime ? "wall_s" : "match_s",
              (end.cpu - start.cpu) * 1000.0 / seconds, static_cast<double>(end.bytes - start.bytes) / seconds,
              PeakRssMegabytes(), stillThere ? "" : " (the client was lost)");
  std::fflush(stdout);
  return stillThere ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--case") == 0) {
    const std::string mode = argv[3];
    return RunCase(std::stoi(argv[2]), mode == "idle" ? Mode::idle : mode == "realtime" ? Mode::realtime : Mode::fast);
  }
  std::vector<std::pair<int, std::string>> cases;
  for (const char* mode : {"fast", "realtime"})
    for (const int bots : kBotCases) cases.emplace_back(bots, mode);
  cases.emplace_back(0, "idle");
  int status = 0;
  for (const auto& [bots, mode] : cases) {
    ChildProcess run(argv[0], {"--case", std::to_string(bots), mode});
    const std::optional<int> exit = run.WaitForExit(30min);
    for (const std::string& line : run.Lines())
      if (line.find("bots=") != std::string::npos || line.rfind("bench_server_match", 0) == 0)
        std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (exit != 0) status = 1;
  }
  return status;
}
