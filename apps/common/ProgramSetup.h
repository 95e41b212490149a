#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What both programs take from their command line.
struct ProgramOptions {
  // The folder that holds the data folder (so "ServerConfig.txt" and "editor/") and the
  // persistent data folder; empty: beside the executable and in the user's data folder.
  std::filesystem::path home;
  bool headless = false;
  std::optional<std::string> join;
  std::optional<std::filesystem::path> screenshot;
  float screenshotAfter = 2.f;
  std::vector<std::string> errors;
};

ProgramOptions ParseProgramOptions(int argc, char** argv);
// Sets Application's data and persistent data paths and returns the settings file.
std::filesystem::path SetUpProgramPaths(const ProgramOptions& options, const char* argv0);
