// Rebuilds the cube textures, byte for byte, into the built-in resources (or into the folder
// given as the only argument).
#include <cstdio>
#include <filesystem>

#include "content/EditorTextures.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: make-editor-textures [folder]\n");
    return 2;
  }
  const std::filesystem::path folder = argc == 2 ? argv[1] : HEDGEROW_EDITOR_TEXTURES_FOLDER;
  if (!EditorTextures::WriteTo(folder)) return 1;
  std::printf("wrote %s\n", folder.string().c_str());
  return 0;
}
