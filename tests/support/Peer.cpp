/*
 * Runs one engine on a thread of its own and feeds it work through a queue. Post adds jobs from
 * other threads, and Loop takes them off in order on the thread that built the engine; Step goes
 * through Run and so through the same queue. One mutex guards the jobs, the stop flag and the log
 * lines. The free functions step several peers in turn from the test's thread, so their frames
 * never overlap there.
 */
#include "tests/support/Peer.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

namespace {
std::filesystem::path MakeHome(const std::string& name) {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates peers of one
  // program that share a name.
  const auto base = std::filesystem::temp_directory_path() /
                    ("hedgerow-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
  std::filesystem::create_directories(base);
  return base;
}
}  // namespace

Peer::Peer(std::string name, std::function<void()> onStart) : name_(std::move(name)), home_(MakeHome(name_)) {
  std::promise<void> ready;
  auto started = ready.get_future();
  thread_ = std::thread([this, onStart = std::move(onStart), &ready]() mutable {
    EngineOptions options;
    options.peerName = name_;
    options.settingsFile = home_ / "settings.txt";
    Engine engine(options);
    const int listener = Log::AddListener([this](LogLevel, const std::string& line) {
      std::lock_guard lock(mutex_);
      logs_.push_back(line);
    });
    Log::SetEchoPrefix("[" + name_ + "] ");
    if (std::getenv("HEDGEROW_TEST_ECHO")) Log::SetEcho(true);
    if (onStart) onStart();
    ready.set_value();
    Loop();
    Log::RemoveListener(listener);
  });
  // Returns only after onStart has finished on the peer's thread; `ready` is captured by reference
  // and must last until then.
  started.wait();
}

Peer::~Peer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

void Peer::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push(std::move(job));
  }
  wake_.notify_all();
}

void Peer::Loop() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Stopping takes effect only once the queue is empty, so jobs posted before the destructor
      // still run.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop();
    }
    // Runs without the lock, because a job that logs makes the listener take the same mutex.
    job();
  }
}

void Peer::Step(int frames, float frameSeconds) {
  // Waits for the frames to finish, so calling it from a job on this same peer would block
  // forever.
  Run([frames, frameSeconds] {
    for (int i = 0; i < frames; ++i) Engine::Current().Frame(frameSeconds);
  });
}

std::vector<std::string> Peer::Logs() const {
  std::lock_guard lock(mutex_);
  return logs_;
}

bool Peer::Logged(const std::string& fragment) const { return CountLogged(fragment) > 0; }

int Peer::CountLogged(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  int count = 0;
  for (const auto& line : logs_)
    if (line.find(fragment) != std::string::npos) ++count;
  return count;
}

void Peer::ClearLogs() {
  std::lock_guard lock(mutex_);
  logs_.clear();
}

void StepAll(std::initializer_list<Peer*> peers, int frames, float frameSeconds) {
  for (int i = 0; i < frames; ++i)
    for (Peer* peer : peers) peer->Step(1, frameSeconds);
}

bool StepUntil(std::initializer_list<Peer*> peers, const std::function<bool()>& done, int maxFrames,
               float frameSeconds) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    for (Peer* peer : peers) peer->Step(1, frameSeconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}
