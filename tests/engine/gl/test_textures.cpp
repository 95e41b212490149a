#include <gtest/gtest.h>

#include "engine/gl/GlTextures.h"

namespace {
TEST(GlTextures, SamplesAnisotropicallyWhereTheSettingAsksExceptOnLlvmpipe) {
  struct Case {
    const char* renderer;
    AnisotropicFiltering setting;
    float anisotropy;
  };
  const Case cases[] = {
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", AnisotropicFiltering::Enable, 4.f},
      {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", AnisotropicFiltering::ForceEnable, 4.f},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", AnisotropicFiltering::Disable, 1.f},
      // Its sampler has no bound on the texels one pixel reads: a frame of far ground took minutes.
      {"llvmpipe (LLVM 15.0.6, 256 bits)", AnisotropicFiltering::Enable, 1.f},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", AnisotropicFiltering::ForceEnable, 1.f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GlTextures::MaxAnisotropy(c.renderer, c.setting), c.anisotropy)
        << c.renderer << " setting " << static_cast<int>(c.setting);
}
}  // namespace
