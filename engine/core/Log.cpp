/*
 * Passes each line through the budget in force, which may refuse it, then the echo to standard
 * output, then the listeners. The state behind these stages is thread-local, so settings and
 * listener ids hold for the thread that made them. A LogBudget applies while a Scope points the
 * thread at it, and reports its dropped lines through the same path.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Time.h"

struct LogPeerState {
  // Shared pointers let Write copy the list cheaply and keep a listener alive when it removes
  // itself while running.
  std::vector<std::pair<int, std::shared_ptr<Log::TracedListener>>> listeners;
  int nextId = 1;
  bool dispatching = false;
  bool echo = false;
  std::string echoPrefix;
  LogBudget* budget = nullptr;
};

static thread_local LogPeerState peer;

// Standard output is shared by every peer of the process, so this lock is process-wide.
static std::mutex stdoutMutex;

static std::string_view LevelPrefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "Warning: ";
    case LogLevel::Error: return "Error: ";
    case LogLevel::Exception: return "Exception: ";
    case LogLevel::Info: break;
  }
  return "";
}

static void Echo(LogLevel level, std::string_view line, std::string_view stackTrace) {
  // The text is put together before the lock is taken and written in one call, so lines of
  // different peers do not mix.
  std::string text = peer.echoPrefix;
  text += LevelPrefix(level);
  text += line;
  text += '\n';
  if (!stackTrace.empty()) {
    text += stackTrace;
    text += '\n';
  }
  const std::lock_guard lock(stdoutMutex);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

static bool IsListening(int id) {
  return std::any_of(peer.listeners.begin(), peer.listeners.end(),
                     [id](const auto& entry) { return entry.first == id; });
}

void Log::Write(LogLevel level, std::string_view line, std::string_view stackTrace) {
  // Comes first so that a refused line reaches neither the echo nor the listeners.
  if (peer.budget && !peer.budget->Admit()) return;
  if (peer.echo) Echo(level, line, stackTrace);
  if (peer.dispatching || peer.listeners.empty()) return;
  // Clears the flag when a listener throws as well; otherwise this thread's listeners would hear
  // nothing more.
  struct DispatchGuard {
    DispatchGuard() { peer.dispatching = true; }
    ~DispatchGuard() { peer.dispatching = false; }
  } guard;
  const std::string text(line);
  const std::string trace(stackTrace);
  // A listener may add or remove listeners while it runs; one removed meanwhile is skipped.
  const auto listeners = peer.listeners;
  for (const auto& [id, listener] : listeners)
    if (IsListening(id)) (*listener)(level, text, trace);
}

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }

void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }

void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Exception(std::string_view line, std::string_view stackTrace) {
  Write(LogLevel::Exception, line, stackTrace);
}

int Log::AddListener(Listener listener) {
  return AddListener(TracedListener(
      [listener = std::move(listener)](LogLevel level, const std::string& line, const std::string&) {
        listener(level, line);
      }));
}

int Log::AddListener(TracedListener listener) {
  const int id = peer.nextId++;
  peer.listeners.emplace_back(id, std::make_shared<TracedListener>(std::move(listener)));
  return id;
}

void Log::RemoveListener(int id) {
  std::erase_if(peer.listeners, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetEcho(bool on) { peer.echo = on; }

void Log::SetEchoPrefix(std::string prefix) { peer.echoPrefix = std::move(prefix); }

LogBudget::LogBudget(std::string source, int linesPerWindow, double windowSeconds)
    : source_(std::move(source)), linesPerWindow_(linesPerWindow), windowSeconds_(windowSeconds) {}

bool LogBudget::Admit() {
  const double now = Time::realtimeAsDouble;
  // A window opens with the first line after the last one ended, not on a fixed grid.
  if (now >= windowEnd_) {
    windowEnd_ = now + windowSeconds_;
    linesInWindow_ = 0;
  }
  if (linesInWindow_ >= linesPerWindow_) {
    ++dropped_;
    return false;
  }
  ++linesInWindow_;
  // Runs before the admitted line is written, so the count of dropped lines appears ahead of it.
  Flush();
  return true;
}

void LogBudget::Flush() {
  if (dropped_ == 0) return;
  const int dropped = std::exchange(dropped_, 0);
  // With the budget detached, the warning is neither charged nor refused when Write runs for it.
  LogBudget* const charged = std::exchange(peer.budget, nullptr);
  Log::Warning("[Log] " + std::to_string(dropped) + " lines caused by " + source_ + " were dropped");
  peer.budget = charged;
}

// Scopes nest: the inner budget replaces the outer one until it ends, and a null budget suspends
// charging for that time.
LogBudget::Scope::Scope(LogBudget* budget) : outer_(peer.budget) { peer.budget = budget; }

LogBudget::Scope::~Scope() { peer.budget = outer_; }
