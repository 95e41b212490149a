#pragma once
#include <functional>
#include <string>
#include <string_view>

class LogBudget;

// Exception is an error raised by code (caught at the frame loop) rather than reported by it.
enum class LogLevel { Info, Warning, Error, Exception };

// The one log. Lines are written as given: the game's lines carry their own component tag.
// Listeners, echo and the echo prefix belong to the calling peer's thread.
struct Log {
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  // An exception's line, with where it was caught for a stack trace (empty when unknown).
  static void Exception(std::string_view line, std::string_view stackTrace = {});
  static void Write(LogLevel level, std::string_view line, std::string_view stackTrace = {});

  using Listener = std::function<void(LogLevel, const std::string&)>;
  // Also hears an exception's stack trace (empty for every other line).
  using TracedListener = std::function<void(LogLevel, const std::string& line, const std::string& stackTrace)>;
  // Listeners hear every line of their peer in the order added; the id removes one. A line
  // logged from inside a listener is echoed but not handed to listeners again.
  static int AddListener(Listener listener);
  static int AddListener(TracedListener listener);
  static void RemoveListener(int id);

  // Echo writes each line to standard output, whole and flushed, after the peer's prefix,
  // with "Warning: ", "Error: " or "Exception: " before lines of those levels.
  static void SetEcho(bool on);
  static void SetEchoPrefix(std::string prefix);
};

// Caps the lines that one outside source (a client's connection) can have this peer write,
// so that no sender can fill the log: at most `linesPerWindow` in each window of real time.
// The lines beyond are dropped and counted; the count is written before the next line let
// through, or by Flush.
class LogBudget {
 public:
  LogBudget(std::string source, int linesPerWindow, double windowSeconds);
  // Writes the count of the lines dropped since the last one let through, if any.
  void Flush();

  // Charges every line this thread writes while it lives to `budget` (none: nothing).
  class Scope {
   public:
    explicit Scope(LogBudget* budget);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    LogBudget* outer_;
  };

 private:
  friend struct Log;
  bool Admit();

  std::string source_;
  int linesPerWindow_;
  double windowSeconds_;
  double windowEnd_ = 0.0;
  int linesInWindow_ = 0;
  int dropped_ = 0;
};
