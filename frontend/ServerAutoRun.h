#pragma once
#include <filesystem>

#include "engine/core/Component.h"

// The dedicated server's auto-run in the menu scene: each time the menu starts it reads
// "ServerConfig.txt" into the settings store, the port and the connection limit, and hosts
// the next match at once. On every other platform it does nothing.
class ServerAutoRun : public Component {
 public:
  static constexpr const char* CONFIG_FILE = "ServerConfig.txt";

  // The file's place: the folder that holds the data folder.
  static std::filesystem::path ConfigPath();
  // Its former place, the persistent data folder, read only by the migration.
  static std::filesystem::path OldConfigPath();

  // Moves a file from the old place, or writes the built-in template when there is none.
  void Migrate();
  void Run();
};
