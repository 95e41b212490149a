/*
 * These tests pin down how a map picture is stored and what the world reads from its pixels. Bytes
 * from a decoder are turned over so that row 0 is the bottom one, and lookups wrap round the
 * edges. On top of that come the readings: brightness as height, and colour channels as hard
 * ground, grass or forest. The pictures a new map starts with are checked as well.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "world/MapPicture.h"

namespace {
TEST(MapPicture, RowsAreCountedFromTheBottomOfTheDecodedPicture) {
  // Top-down as a decoder gives them: red, green on the top row; blue, white below.
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const auto picture = MapPicture::FromTopDownRGB(2, 2, rgb);
  ASSERT_TRUE(picture);
  // Blue opens the lower row of the input, so it lands at (0, 0), while red from the top row moves
  // to y = 1.
  EXPECT_EQ(picture->At(0, 0), Color32(0, 0, 255, 255));
  EXPECT_EQ(picture->At(1, 0), Color32(255, 255, 255, 255));
  EXPECT_EQ(picture->At(0, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(picture->At(1, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(picture->ToTopDownRGB(), rgb);

  EXPECT_FALSE(MapPicture::FromTopDownRGB(2, 2, std::vector<uint8_t>(11)));
  EXPECT_FALSE(MapPicture::FromTopDownRGB(0, 4, {}));
  // -2 * -2 * 3 is 12 and matches the byte count, so the signs have to be checked on their own.
  EXPECT_FALSE(MapPicture::FromTopDownRGB(-2, -2, std::vector<uint8_t>(12)));
}

TEST(MapPicture, TheGridsLastVertexReadsTheOppositeEdgeAndNoIndexLeavesThePicture) {
  MapPicture picture(MapPicture::GRID_SIZE, MapPicture::GRID_SIZE);
  picture.pixels[0] = Color32(10, 20, 30, 255);
  picture.pixels[MapPicture::GRID_SIZE - 1] = Color32(40, 50, 60, 255);
  // Coordinates wrap by the picture's size: 250 reads column 0, and both -1 and 250 * 7 + 249 read
  // column 249.
  EXPECT_EQ(picture.At(250, 250), Color32(10, 20, 30, 255));
  EXPECT_EQ(picture.At(-1, 0), Color32(40, 50, 60, 255));
  EXPECT_EQ(picture.At(250 * 7 + 249, 0), Color32(40, 50, 60, 255));
  // An empty picture has no size to wrap by and answers opaque black.
  EXPECT_EQ(MapPicture().At(3, 3), Color32(0, 0, 0, 255));
}

TEST(MapPicture, HeightIsTheLuminanceOfThePixel) {
  MapPicture picture(3, 1);
  picture.pixels = {Color32(255, 0, 0, 255), Color32(0, 255, 0, 255), Color32(51, 51, 51, 255)};
  EXPECT_FLOAT_EQ(picture.HeightAt(0, 0), 0.299f);
  EXPECT_FLOAT_EQ(picture.HeightAt(1, 0), 0.587f);
  // A grey pixel's height is its plain share of full brightness, 51 / 255 = 0.2.
  EXPECT_NEAR(picture.HeightAt(2, 0), 0.2f, 1e-6f);
}

TEST(MapPicture, ANewMapIsADomeOnBlackGround) {
  EXPECT_EQ(MapPicture::DomeHeight(0, 0, 250), 0.f);
  EXPECT_EQ(MapPicture::DomeHeight(250, 250, 250), 0.f);
  EXPECT_NEAR(MapPicture::DomeHeight(125, 0, 250), 0.0091f, 1e-4f);
  EXPECT_NEAR(MapPicture::DomeHeight(0, 125, 250), 0.0091f, 1e-4f);
  EXPECT_NEAR(MapPicture::DomeHeight(125, 125, 250), 0.291f, 1e-3f);
  EXPECT_EQ(MapPicture::DomeHeight(5, 5, 0), 0.f);

  const MapPicture height = MapPicture::NewHeightMap(250, 250);
  ASSERT_EQ(height.pixels.size(), 250u * 250u);
  const Color32 centre = height.At(125, 125);
  // 0.291 * 255 is about 74.2, stored as 74 in all four channels, alpha included. Read back, 74 /
  // 255 is about 0.290, hence the wider tolerance below.
  EXPECT_EQ(centre, Color32(74, 74, 74, 74));
  EXPECT_EQ(height.At(0, 0), Color32(0, 0, 0, 0));
  EXPECT_NEAR(height.HeightAt(125, 125), 0.291f, 0.003f);

  const MapPicture colour = MapPicture::NewColorMap(250, 250);
  for (const Color32& pixel : colour.pixels) ASSERT_EQ(pixel, Color32(0, 0, 0, 0));
}

TEST(MapPicture, ColourChannelsMarkHardGroundGrassAndForest) {
  EXPECT_FALSE(MapPicture::IsHardGround(Color(0, 0, 0.25f)));
  EXPECT_TRUE(MapPicture::IsHardGround(Color(0, 0, 0.26f)));
  // The bound of 0.25 lies between two byte values: 64 / 255 is about 0.251 and 63 / 255 about
  // 0.247.
  EXPECT_TRUE(MapPicture::IsHardGround(Color32(0, 0, 64, 255)));
  EXPECT_FALSE(MapPicture::IsHardGround(Color32(0, 0, 63, 255)));
  EXPECT_TRUE(MapPicture::GrowsGrass(Color(0.4f, 0.6f, 0)));
  // The bounds are exclusive: green of exactly 0.5 is too little here, and red of exactly 0.5 is
  // too much in the next check.
  EXPECT_FALSE(MapPicture::GrowsGrass(Color(0.4f, 0.5f, 0)));
  EXPECT_FALSE(MapPicture::GrowsGrass(Color(0.5f, 1, 0)));
  EXPECT_TRUE(MapPicture::GrowsForest(Color(0, 0.36f, 0)));
  EXPECT_FALSE(MapPicture::GrowsForest(Color(0, 0.35f, 0)));
}
}  // namespace
