/*
 * Writes a list of in-memory files into one folder and stops at the first failure it sees, so
 * files written before that stay on disk.
 */
#include "content/GeneratedFiles.h"

#include <fstream>

#include "engine/core/Log.h"

bool WriteGeneratedFiles(const std::filesystem::path& folder, const std::vector<GeneratedFile>& files,
                         std::string_view extension, std::string_view tag) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    Log::Error("[" + std::string(tag) + "] cannot create " + folder.string() + ": " + error.message());
    return false;
  }
  for (const GeneratedFile& file : files) {
    const std::filesystem::path path = folder / (file.name + std::string(extension));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
    // A failed open leaves the stream in a failed state, so this test catches that too.
    if (!out) {
      Log::Error("[" + std::string(tag) + "] cannot write " + path.string());
      return false;
    }
  }
  return true;
}
