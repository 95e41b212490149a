#pragma once
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <queue>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// One peer of a test: an engine on its own thread with a manual clock, its own settings
// file and home folder, and a copy of every log line it wrote. `Run` executes code on the
// peer's thread and returns its result, so a test can look inside each peer.
class Peer {
 public:
  explicit Peer(std::string name, std::function<void()> onStart = {});
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  const std::string& name() const { return name_; }
  const std::filesystem::path& home() const { return home_; }

  template <class Fn>
  auto Run(Fn&& fn) -> std::invoke_result_t<Fn&> {
    using Result = std::invoke_result_t<Fn&>;
    auto task = std::make_shared<std::packaged_task<Result()>>(std::forward<Fn>(fn));
    std::future<Result> done = task->get_future();
    Post([task] { (*task)(); });
    return done.get();
  }

  // Frames of `frameSeconds` on this peer's manual clock.
  void Step(int frames = 1, float frameSeconds = 1.f / 60.f);

  std::vector<std::string> Logs() const;
  bool Logged(const std::string& fragment) const;
  int CountLogged(const std::string& fragment) const;
  void ClearLogs();

 private:
  void Post(std::function<void()> job);
  void Loop();

  std::string name_;
  std::filesystem::path home_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::queue<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::vector<std::string> logs_;
  std::thread thread_;
};

// Steps every peer one frame at a time, in turn, for `frames` frames.
void StepAll(std::initializer_list<Peer*> peers, int frames, float frameSeconds = 1.f / 60.f);

// Steps every peer frame by frame until `done` holds or `maxFrames` have passed; between
// rounds it yields a millisecond of real time so that real sockets can deliver.
bool StepUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done, int maxFrames = 3000,
               float frameSeconds = 1.f / 60.f);
