#pragma once
#include <filesystem>

// Where a program keeps its files. `home` is the folder that holds the data folder (so
// "ServerConfig.txt" and the editor maps folder "editor/") and the persistent data folder;
// when empty, the folder of the executable and the user's data folder. Sets Application's
// data and persistent data paths and returns the settings store's file.
std::filesystem::path SetUpProgramPaths(const std::filesystem::path& home, const char* argv0);
