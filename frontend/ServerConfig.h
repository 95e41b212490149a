#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RandomSource;

// The dedicated server's configuration file, "ServerConfig.txt": one "key = value" a line.
// Every line that is skipped is named in a warning by its number, so an operator finds it.
struct ServerConfig {
  struct Entry {
    std::string key;
    std::string value;
    // Counted from 1.
    int line = 0;
  };
  // What the file sets outside the settings store.
  struct Applied {
    std::optional<int> port;
    std::optional<int> maxPlayers;
  };
  enum class Status { missing, unreadable, loaded };
  struct Loaded {
    Status status = Status::missing;
    Applied applied;
  };

  // Numbers that later arithmetic multiplies or counts with stay within these.
  static constexpr int MAX_TIME_MINUTES = 1440;
  static constexpr int MAX_PLAYERS = 128;
  static constexpr int MAX_BOTS = 64;

  // Trimmed key and value of every line with an "=", a leading byte-order mark, comments
  // and blank lines skipped; a line without "=" is skipped with a warning.
  static std::vector<Entry> Parse(std::string_view text);
  // Writes the file's entries to the settings store in order (a later line wins) and
  // returns the port and connection limit it asks for.
  static Applied Apply(std::string_view text, RandomSource& random);
  // Reads and applies the file at `path`, logging " Loaded." or " Not found." after the
  // path; a folder or a file that cannot be read in its place is an error and applies nothing.
  static Loaded Load(const std::filesystem::path& path, RandomSource& random);
  // The port a "starting port" value gives: a number from 1 to 65535, or a random one
  // of the range "a-b" (a <= port < b; a range whose end is not above its start gives a).
  static std::optional<int> PortFrom(std::string_view value, RandomSource& random);
};
