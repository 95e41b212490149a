#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RandomSource;

// The dedicated server's configuration file, "ServerConfig.txt": one "key = value" a line.
struct ServerConfig {
  struct Entry {
    std::string key;
    std::string value;
  };
  // What the file sets outside the settings store.
  struct Applied {
    std::optional<int> port;
    std::optional<int> maxPlayers;
  };

  // Trimmed key and value of every line with an "=", comments and blank lines skipped.
  static std::vector<Entry> Parse(std::string_view text);
  // Writes the file's entries to the settings store in order (a later line wins) and
  // returns the port and connection limit it asks for.
  static Applied Apply(std::string_view text, RandomSource& random);
  // The port a "starting port" value gives: a number from 1 to 65535, or a random one
  // of the range "a-b" (a <= port < b; a range whose end is not above its start gives a).
  static std::optional<int> PortFrom(std::string_view value, RandomSource& random);
};
