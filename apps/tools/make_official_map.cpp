// Rebuilds the official map's folder, byte for byte, into the built-in resources (or into the
// folder given as the only argument).
#include <cstdio>
#include <filesystem>

#include "content/OfficialMapGenerator.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: make-official-map [folder]\n");
    return 2;
  }
  const std::filesystem::path folder =
      argc == 2 ? std::filesystem::path(argv[1])
                : std::filesystem::path(HEDGEROW_RESOURCES_FOLDER) / "Editor_Maps" / OfficialMapGenerator::MAP_NAME;
  if (!OfficialMapGenerator::Generate().WriteTo(folder)) return 1;
  std::printf("wrote %s\n", folder.string().c_str());
  return 0;
}
