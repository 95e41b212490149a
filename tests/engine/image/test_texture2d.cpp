/*
 * Covers the pixel store behind textures: formats, array order, wrapping and filtering, resizing,
 * revisions and copying from a render target. Pixels are addressed from the bottom left, and the
 * arrays follow the same order. ReadPixels takes its source from the static RenderTexture::active,
 * so a target has to be made active before the call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/image/RenderTexture.h"
#include "engine/image/Texture2D.h"

TEST(Texture2D, RgbPixelsReadBackOpaqueAndRgbaPixelsKeepTheirAlpha) {
  Texture2D rgb(4, 2, TextureFormat::RGB24, false);
  Texture2D rgba(4, 2, TextureFormat::RGBA32, false);
  const Color halfRed(1.f, 0.f, 0.f, 0.5f);
  rgb.SetPixel(3, 1, halfRed);
  rgba.SetPixel(3, 1, halfRed);
  // RGB24 stores no alpha, so the half alpha is lost and reads as 255. RGBA32 keeps it, with 127.5
  // rounded up to 128.
  EXPECT_EQ(rgb.GetPixel32(3, 1), Color32(255, 0, 0, 255));
  EXPECT_EQ(rgba.GetPixel32(3, 1), Color32(255, 0, 0, 128));
  EXPECT_EQ(rgb.GetRawTextureData().size(), 4u * 2 * 3);
  EXPECT_EQ(rgba.GetPixel32(0, 0), Color32(0, 0, 0, 0));

  // Pixel arrays run from the bottom row, left to right.
  const std::vector<Color32> pixels = rgba.GetPixels32();
  ASSERT_EQ(pixels.size(), 8u);
  // The index is y * width + x, so (3, 1) is 1 * 4 + 3 = 7, and index 4 below is (0, 1).
  EXPECT_EQ(pixels[7], Color32(255, 0, 0, 128));
  std::vector<Color> colors = rgb.GetPixels();
  colors[4] = Color::green;
  ASSERT_TRUE(rgb.SetPixels(colors));
  EXPECT_EQ(rgb.GetPixel(0, 1), Color::green);
  // Seven colours for eight pixels are refused as a whole; the green pixel is still there
  // afterwards.
  EXPECT_FALSE(rgb.SetPixels(std::vector<Color>(7)));
  EXPECT_EQ(rgb.GetPixel(0, 1), Color::green);

  rgb.SetPixel(-1, 0, Color::white);
  rgb.SetPixel(4, 0, Color::white);
  EXPECT_EQ(rgb.GetPixels32(), Texture2D(rgb).GetPixels32());
  // Writes outside the picture are dropped and do not wrap: x = 4 wrapped round would have turned
  // this pixel white.
  EXPECT_EQ(rgb.GetPixel32(0, 0), Color32(0, 0, 0, 255));
}

TEST(Texture2D, ReadsOutsideThePictureRepeatOrClampByTheWrapMode) {
  Texture2D strip(2, 1, TextureFormat::RGB24, false);
  strip.SetPixel(1, 0, Color::white);
  struct Case {
    TextureWrapMode mode;
    int x;
    float u;
    Color pixel;
    Color blended;
  };
  const Color half(0.5f, 0.5f, 0.5f, 1.f);
  // The blend is measured between texel centres, at u * 2 - 0.5. So u = 0 lies halfway between
  // texel -1 and texel 0: Repeat mixes white with black, while Clamp sees black twice. At u = 0.25
  // the position is exactly texel 0, with nothing to blend. The huge values must still land on a
  // texel.
  for (const Case& c : {Case{TextureWrapMode::Repeat, -1, 0.f, Color::white, half},
                        Case{TextureWrapMode::Repeat, 2, 1.f, Color::black, half},
                        Case{TextureWrapMode::Clamp, -1, 0.f, Color::black, Color::black},
                        Case{TextureWrapMode::Clamp, 5, 1.f, Color::white, Color::white},
                        Case{TextureWrapMode::Clamp, 1, 0.5f, Color::white, half},
                        Case{TextureWrapMode::Repeat, 0, 0.25f, Color::black, Color::black},
                        Case{TextureWrapMode::Repeat, 0, -1e9f, Color::black, Color::black},
                        Case{TextureWrapMode::Clamp, 0, 1e9f, Color::black, Color::white}}) {
    strip.wrapMode = c.mode;
    EXPECT_EQ(strip.GetPixel(c.x, 0), c.pixel) << c.x;
    EXPECT_EQ(strip.GetPixelBilinear(c.u, 0.5f), c.blended) << c.u;
  }
}

TEST(Texture2D, ApplyMovesTheRevisionAndABadSizeIsRefused) {
  Texture2D texture(300, 200, TextureFormat::RGB24, true);
  // Halving the longer side and rounding down gives 300, 150, 75, 37, 18, 9, 4, 2 and 1: nine
  // levels.
  EXPECT_EQ(texture.mipmapCount(), 9);
  EXPECT_EQ(texture.revision(), 0u);
  texture.Apply();
  texture.Apply();
  EXPECT_EQ(texture.revision(), 2u);

  EXPECT_FALSE(texture.Reinitialize(0, 10));
  EXPECT_FALSE(texture.Reinitialize(10, Texture2D::maxSize + 1));
  // A refused size leaves the old one in place.
  EXPECT_EQ(texture.width(), 300);
  ASSERT_TRUE(texture.Reinitialize(16, 8, TextureFormat::RGBA32, false));
  EXPECT_EQ(texture.GetRawTextureData().size(), 16u * 8 * 4);
  EXPECT_EQ(texture.mipmapCount(), 1);

  // The constructor cannot refuse a size as Reinitialize does, so it clamps each side to between 1
  // and maxSize.
  const Texture2D clamped(-5, 100000);
  EXPECT_EQ(clamped.width(), 1);
  EXPECT_EQ(clamped.height(), Texture2D::maxSize);
}

TEST(Texture2D, ReadPixelsCopiesFromTheActiveRenderTextureClippedToBoth) {
  Texture2D shot(300, 200, TextureFormat::RGB24, false);
  shot.ReadPixels(0, 0, 300, 200, 0, 0);
  // With no active target nothing is copied, and the empty RGB picture reads as opaque black.
  EXPECT_EQ(shot.GetPixel32(0, 0), Color32(0, 0, 0, 255));
  {
    RenderTexture target(300, 200, 24);
    EXPECT_EQ(target.depth(), 24);
    target.pixels().SetPixel32(0, 0, Color32(10, 20, 30, 255));
    target.pixels().SetPixel32(299, 199, Color32(40, 50, 60, 255));
    RenderTexture::active = &target;
    shot.ReadPixels(0, 0, 300, 200, 0, 0);
    EXPECT_EQ(shot.GetPixel32(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(shot.GetPixel32(299, 199), Color32(40, 50, 60, 255));
    shot.Reinitialize(300, 200);
    shot.ReadPixels(-10, -10, 400, 400, 1, 1);
    // The source starts at -10 and the destination at 1, so source pixel 0 lands on 1 + 10 = 11.
    // Pixel 10 would come from source -1, outside the target, and is left alone.
    EXPECT_EQ(shot.GetPixel32(11, 11), Color32(10, 20, 30, 255));
    EXPECT_EQ(shot.GetPixel32(10, 10), Color32(0, 0, 0, 255));
  }
  // The target went out of scope while active, so its destruction has to clear the pointer, or the
  // next ReadPixels would follow a dangling one.
  EXPECT_EQ(RenderTexture::active, nullptr);
}
