/*
 * Compares each generated sky panorama byte for byte with the built-in resource of the same name,
 * then decodes the stored copy to check its size and that its top looks more like sky than its
 * bottom.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/SkyTextures.h"
#include "engine/core/Resources.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture2D.h"

namespace {
TEST(SkyTextures, TheBuiltInPanoramasAreTheGeneratorsOutputWithTheSkyAboveAndTheGroundBelow) {
  RegisterBuiltinResources();
  const std::vector<GeneratedFile> generated = SkyTextures::Generate();
  ASSERT_EQ(generated.size(), 3u);
  for (const GeneratedFile& file : generated) {
    SCOPED_TRACE(file.name);
    const auto builtin = Resources::Load("Editor_Skys/" + file.name);
    ASSERT_TRUE(builtin) << "rebuild with make-editor-textures";
    EXPECT_TRUE(std::equal(builtin->begin(), builtin->end(), file.bytes.begin(), file.bytes.end()));
    Texture2D sky(1, 1, TextureFormat::RGB24, false);
    ASSERT_TRUE(ImageCodec::LoadImage(sky, *builtin));
    EXPECT_EQ(sky.width(), SkyTextures::WIDTH);
    EXPECT_EQ(sky.height(), SkyTextures::HEIGHT);
    // Row 0 is straight down, the top row straight up, where the sky is bluer or brighter.
    auto skyness = [](Color c) { return c.grayscale() + c.b - c.r; };
    // Both samples lie two rows in from the edge. The margin of 0.05 makes a picture of one colour
    // or one stored upside down fail.
    const Color nadir = sky.GetPixel(10, 2), zenith = sky.GetPixel(10, SkyTextures::HEIGHT - 3);
    EXPECT_GT(skyness(zenith), skyness(nadir) + 0.05f);
  }
}
}  // namespace
