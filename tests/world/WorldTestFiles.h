/*
 * Locates fixture folders from this header's own source path, and reads files whole as raw bytes;
 * one that cannot be opened gives an empty string.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The hand-written map folders next to these tests.
inline std::filesystem::path WorldFixture(const std::string& folder) {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures" / folder;
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
