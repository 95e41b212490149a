/*
 * Checks JPEG encoding and loading and PNG writing on generated pictures. Row order is checked
 * against independent decoders, libjpeg-turbo and stb_image, since a codec that flipped rows both
 * ways would still agree with itself. Textures count rows from the bottom while the files start at
 * the top. The refusal tests compare a texture with a copy taken before the load, and one also
 * reads the allocation watch. The size cap is static state shared by the tests, so the one that
 * lowers it puts it back.
 */
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "engine/image/ImageCodec.h"
#include "tests/engine/image/allocation_watch.h"

namespace {
// A smooth picture with some sharp detail, as terrain maps are.
Texture2D TerrainLikePicture(int width, int height) {
  // Red rises with x and green with y, so a mirrored or flipped picture shows in the values; blue
  // alternates between 200 and 40 in squares of 25 pixels. Both sides must be at least 2, as the
  // ramps divide by width - 1 and height - 1.
  Texture2D picture(width, height, TextureFormat::RGB24, false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool patch = (x / 25 + y / 25) % 2 == 0;
      picture.SetPixel32(x, y, Color32(static_cast<uint8_t>(x * 255 / (width - 1)), static_cast<uint8_t>(y * 255 / (height - 1)),
                                       patch ? uint8_t{200} : uint8_t{40}, 255));
    }
  return picture;
}

// Rewrites the size in the JPEG's frame header and leaves the compressed data alone. After the two
// marker bytes come a two-byte length and a precision byte, so height starts at offset 5 and width
// at 7, high byte first: 4097 is stored as 16, 1. The argument is a copy, so the caller's bytes
// stay as they were.
std::vector<uint8_t> WithDeclaredSize(std::vector<uint8_t> jpeg, int width, int height) {
  // Adding to i instead of subtracting from size() keeps the test right for input shorter than
  // nine bytes, where the unsigned subtraction would wrap round.
  for (size_t i = 0; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

void ExpectUnchanged(const Texture2D& texture, const Texture2D& before) {
  EXPECT_EQ(texture.width(), before.width());
  EXPECT_EQ(texture.height(), before.height());
  // The revision is compared too, so a failed load may not even mark the texture as changed.
  EXPECT_EQ(texture.revision(), before.revision());
  EXPECT_TRUE(std::ranges::equal(texture.GetRawTextureData(), before.GetRawTextureData()));
}
}  // namespace

TEST(ImageCodec, AJpegRoundTripAtQuality100KeepsA250By250PictureTheSameWayUp) {
  const Texture2D picture = TerrainLikePicture(250, 250);
  const std::vector<uint8_t> jpeg = ImageCodec::EncodeToJPG(picture, 100);
  ASSERT_FALSE(jpeg.empty());
  // A smaller file at 75 shows that the quality really reaches the encoder.
  EXPECT_LT(ImageCodec::EncodeToJPG(picture, 75).size(), jpeg.size());

  Texture2D heightMap(250, 250, TextureFormat::RGB24, false);
  ASSERT_TRUE(ImageCodec::LoadImage(heightMap, jpeg));
  EXPECT_EQ(heightMap.revision(), 1u);
  int largest = 0;
  double total = 0;
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 250; ++x) {
      const Color32 a = picture.GetPixel32(x, y), b = heightMap.GetPixel32(x, y);
      // The channels are promoted to int before subtracting, so a difference may be negative and
      // needs abs.
      for (const int d : {a.r - b.r, a.g - b.g, a.b - b.b}) {
        largest = std::max(largest, std::abs(d));
        total += std::abs(d);
      }
    }
  // JPEG loses detail even at quality 100, so a channel may be off by up to 6, while the mean over
  // all 187,500 channel values must stay below 1.
  EXPECT_LE(largest, 6);
  EXPECT_LT(total / (250.0 * 250 * 3), 1.0);

  // The file's first row is the picture's top row, the texture's last.
  tjhandle decoder = tjInitDecompress();
  std::vector<uint8_t> topDown(250 * 250 * 3);
  // A pitch of 0 means tightly packed rows, so pixel x of row r starts at (r * 250 + x) * 3.
  ASSERT_EQ(tjDecompress2(decoder, jpeg.data(), jpeg.size(), topDown.data(), 250, 0, 250, TJPF_RGB, 0), 0);
  tjDestroy(decoder);
  for (const int x : {0, 124, 249}) {
    // Offset 1 picks green, the channel that follows y: about 255 in the file's first row and 0 in
    // its last.
    EXPECT_NEAR(topDown[x * 3 + 1], picture.GetPixel32(x, 249).g, 6) << x;
    EXPECT_NEAR(topDown[(249 * 250 + x) * 3 + 1], picture.GetPixel32(x, 0).g, 6) << x;
  }

  // Another texture takes the picture's size and keeps its own format and mip flag.
  Texture2D colorMap(1, 1, TextureFormat::RGBA32, true);
  ASSERT_TRUE(ImageCodec::LoadImage(colorMap, jpeg));
  EXPECT_EQ(colorMap.width(), 250);
  EXPECT_EQ(colorMap.height(), 250);
  EXPECT_EQ(colorMap.format(), TextureFormat::RGBA32);
  EXPECT_TRUE(colorMap.mipChain());
  EXPECT_EQ(colorMap.GetPixel32(10, 200).a, 255);
  EXPECT_EQ(colorMap.GetPixel32(10, 200), Color32(heightMap.GetPixel32(10, 200).r, heightMap.GetPixel32(10, 200).g,
                                                  heightMap.GetPixel32(10, 200).b, 255));
}

TEST(ImageCodec, TruncatedOrForeignDataFailsAndLeavesTheTextureAsItWas) {
  const std::vector<uint8_t> jpeg = ImageCodec::EncodeToJPG(TerrainLikePicture(250, 250), 100);
  // In turn: nothing, text, the start marker alone, half the file, and a file lacking just its
  // two-byte end marker. Even the last must fail.
  const std::vector<std::vector<uint8_t>> broken = {
      {},
      {'h', 'e', 'l', 'l', 'o'},
      {jpeg.begin(), jpeg.begin() + 2},
      {jpeg.begin(), jpeg.begin() + static_cast<ptrdiff_t>(jpeg.size() / 2)},
      {jpeg.begin(), jpeg.end() - 2},
  };
  Texture2D texture = TerrainLikePicture(32, 16);
  const Texture2D before = texture;
  for (const auto& bytes : broken) {
    const ImageLoadResult result = ImageCodec::LoadImage(texture, bytes);
    EXPECT_FALSE(result) << bytes.size();
    EXPECT_FALSE(result.error.empty());
    ExpectUnchanged(texture, before);
  }
}

TEST(ImageCodec, AHeaderDeclaringMoreThanTheCapIsRefusedWithoutRoomMadeForIt) {
  const std::vector<uint8_t> small = ImageCodec::EncodeToJPG(TerrainLikePicture(64, 64), 90);
  Texture2D texture(8, 8, TextureFormat::RGB24, false);
  const Texture2D before = texture;
  struct Case {
    int width, height;
  };
  // A JPEG header holds 16-bit sizes, and the decoder itself stops at 65500.
  for (const Case c : {Case{65500, 65500}, Case{65535, 65535}, Case{4097, 64}, Case{64, 4097}}) {
    const std::vector<uint8_t> claimed = WithDeclaredSize(small, c.width, c.height);
    // Reset after the header is rewritten, so the peak covers the load and not the copying of the
    // bytes.
    ResetLargestAllocation();
    const ImageLoadResult result = ImageCodec::LoadImage(texture, claimed);
    // At three bytes a pixel, 65500 x 65500 would need about 12.9 billion bytes, so a peak under 1
    // MiB means the size was refused before its buffer was requested.
    EXPECT_LT(LargestAllocation(), size_t{1} << 20) << c.width << " x " << c.height;
    EXPECT_FALSE(result) << c.width << " x " << c.height;
    ExpectUnchanged(texture, before);
  }

  // A side equal to the cap is accepted, and one pixel more is refused.
  ImageCodec::maxDimension = 64;
  EXPECT_TRUE(ImageCodec::LoadImage(texture, small));
  EXPECT_FALSE(ImageCodec::LoadImage(texture, WithDeclaredSize(small, 65, 64)));
  EXPECT_EQ(texture.width(), 64);
  // The checks above are non-fatal, so this line is reached even when one fails and later tests
  // see the usual cap.
  ImageCodec::maxDimension = 4096;
}

TEST(ImageCodec, APngIsWrittenTopRowFirst) {
  Texture2D shot(2, 3, TextureFormat::RGBA32, false);
  shot.SetPixel32(0, 0, Color32(255, 0, 0, 255));
  // The two marks sit in opposite corners, so a flip along either axis would move them. The
  // half-transparent one also shows that alpha is written.
  shot.SetPixel32(1, 2, Color32(0, 0, 255, 128));
  const std::vector<uint8_t> png = ImageCodec::EncodeToPNG(shot);
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for four channels whatever the file holds, which the stride in the lambda
  // below relies on.
  unsigned char* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 3);
  const auto at = [&](int x, int row) {
    const unsigned char* p = pixels + (row * width + x) * 4;
    return Color32(p[0], p[1], p[2], p[3]);
  };
  // Texture row 2, the top one, is row 0 of the file.
  EXPECT_EQ(at(1, 0), Color32(0, 0, 255, 128));
  EXPECT_EQ(at(0, 2), Color32(255, 0, 0, 255));
  stbi_image_free(pixels);
}
