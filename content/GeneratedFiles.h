#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A built-in file that our content tools make.
struct GeneratedFile {
  std::string name;  // without the folder and the extension
  std::vector<uint8_t> bytes;
};

// Creates the folder when missing and replaces each file (name + extension) whole; false,
// logged with the tag, when it cannot.
bool WriteGeneratedFiles(const std::filesystem::path& folder, const std::vector<GeneratedFile>& files,
                         std::string_view extension, std::string_view tag);
