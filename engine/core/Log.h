#pragma once
#include <functional>
#include <string>
#include <string_view>

// Exception is an error raised by code (caught at the frame loop) rather than reported by it.
enum class LogLevel { Info, Warning, Error, Exception };

// The one log. Lines are written as given: the game's lines carry their own component tag.
// Listeners, echo and the echo prefix belong to the calling peer's thread.
struct Log {
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Exception(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  using Listener = std::function<void(LogLevel, const std::string&)>;
  // Listeners hear every line of their peer in the order added; the id removes one. A line
  // logged from inside a listener is echoed but not handed to listeners again.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // Echo writes each line to standard output, whole and flushed, after the peer's prefix,
  // with "Warning: ", "Error: " or "Exception: " before lines of those levels.
  static void SetEcho(bool on);
  static void SetEchoPrefix(std::string prefix);
};
