/*
 * Regenerates the card picture of every placeable template and compares each with the built-in
 * file of the same name, byte for byte, then decodes it to check its size.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/ObjectThumbnails.h"
#include "content/PlaceableTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"
#include "engine/physics/Physics.h"

namespace {
TEST(ObjectThumbnails, EveryPlaceableTemplateHasACardPictureThatIsTheGeneratorsOutput) {
  Engine engine;
  // Layers, templates and built-in files are all set up before the generator runs and the files
  // are loaded.
  Physics::DefineStandardLayers();
  RegisterPlaceableTemplates();
  RegisterBuiltinResources();
  const std::vector<GeneratedFile> generated = ObjectThumbnails::Generate();
  ASSERT_EQ(generated.size(), PlaceableTemplates::Names().size());
  for (const GeneratedFile& file : generated) {
    const auto builtin = Resources::Load("Editor_Objects_Thumbnail/" + file.name);
    ASSERT_TRUE(builtin) << file.name << ": rebuild with make-object-thumbnails";
    EXPECT_TRUE(std::equal(builtin->begin(), builtin->end(), file.bytes.begin(), file.bytes.end())) << file.name;
    // The 1 by 1 size is a placeholder that decoding replaces.
    Texture2D picture(1, 1);
    ASSERT_TRUE(ImageCodec::LoadImage(picture, file.bytes)) << file.name;
    EXPECT_EQ(picture.width(), ObjectThumbnails::SIZE);
    EXPECT_EQ(picture.height(), ObjectThumbnails::SIZE);
  }
  // Equal counts rule out leftover pictures.
  EXPECT_EQ(Resources::List("Editor_Objects_Thumbnail/").size(), generated.size()) << "no picture without a template";
}
}  // namespace
