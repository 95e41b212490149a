// Rebuilds the cube textures ("Editor_Textures") and the sky panoramas ("Editor_Skys"), byte
// for byte, into the built-in resources (or into the resources folder given as the only
// argument).
#include <cstdio>
#include <filesystem>

#include "content/EditorTextures.h"
#include "content/SkyTextures.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: make-editor-textures [resources folder]\n");
    return 2;
  }
  const std::filesystem::path resources = argc == 2 ? argv[1] : HEDGEROW_RESOURCES_FOLDER;
  if (!EditorTextures::WriteTo(resources / "Editor_Textures") || !SkyTextures::WriteTo(resources / "Editor_Skys"))
    return 1;
  std::printf("wrote %s\n", resources.string().c_str());
  return 0;
}
