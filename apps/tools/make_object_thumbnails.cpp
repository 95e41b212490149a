// Rebuilds the editor's object card pictures ("Editor_Objects_Thumbnail"), byte for byte, into
// the built-in resources (or into the resources folder given as the only argument).
#include <cstdio>
#include <filesystem>

#include "content/ObjectThumbnails.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fprintf(stderr, "usage: make-object-thumbnails [resources folder]\n");
    return 2;
  }
  const std::filesystem::path resources = argc == 2 ? argv[1] : HEDGEROW_RESOURCES_FOLDER;
  Engine engine;
  Physics::DefineStandardLayers();
  RegisterPlaceableTemplates();
  if (!ObjectThumbnails::WriteTo(resources / "Editor_Objects_Thumbnail")) return 1;
  std::printf("wrote %s\n", resources.string().c_str());
  return 0;
}
