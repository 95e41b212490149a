/*
 * Tests how materials store named properties, how a renderer gets a material of its own, and how
 * shader globals and compute buffers give back what was set. Revision numbers have to grow when
 * values change. Copies keep separate values but refer to the same textures.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace {
struct MaterialTest : ::testing::Test {
  Engine engine;
};

TEST_F(MaterialTest, PropertiesExistOnceSetAndMissingOnesReadAsDefaults) {
  Material material("Custom/Cube");
  // A property that was not set reads as zero or as an empty texture instead of failing.
  EXPECT_FALSE(material.HasProperty("_Scale"));
  EXPECT_EQ(material.GetFloat("_Scale"), 0.f);
  EXPECT_FALSE(material.GetTexture("_MainTex"));

  auto texture = std::make_shared<Texture2D>(4, 4);
  texture->name = "Bricks";
  const uint64_t revision = material.revision();
  material.SetFloat("_Scale", 2.5f);
  // Without a name the colour goes to "_Color", where it can also be read as a vector; the main
  // texture likewise goes to "_MainTex".
  material.SetColor(Color(0.f, 1.f, 1.f, 0.5f));
  material.SetMainTexture(texture);
  material.SetInt("_Mode", 3);
  EXPECT_GT(material.revision(), revision);

  EXPECT_TRUE(material.HasFloat("_Scale"));
  EXPECT_EQ(material.GetFloat("_Scale"), 2.5f);
  EXPECT_EQ(material.color(), Color(0.f, 1.f, 1.f, 0.5f));
  EXPECT_EQ(material.GetVector("_Color"), Vector4(0.f, 1.f, 1.f, 0.5f));
  EXPECT_EQ(material.GetTexture("_MainTex"), TextureRef(texture));
  EXPECT_EQ(material.mainTexture().name(), "Bricks");
  EXPECT_EQ(material.GetInt("_Mode"), 3);
  // Integers and floats share one store of numbers, so a value set as one reads back as the other.
  EXPECT_EQ(material.GetFloat("_Mode"), 3.f);

  Material copy(material);
  EXPECT_NE(copy.GetInstanceID(), material.GetInstanceID());
  // Changing the copy must leave the original at 2.5.
  copy.SetFloat("_Scale", 1.f);
  EXPECT_EQ(material.GetFloat("_Scale"), 2.5f);
  EXPECT_EQ(copy.GetTexture("_MainTex"), material.GetTexture("_MainTex"));
}

TEST_F(MaterialTest, ARendererCopiesItsSharedMaterialOnceAndLeavesOtherRenderersAlone) {
  auto shared = std::make_shared<Material>();
  shared->name = "Tracks";
  auto* left = Object::Create("Left")->AddComponent<MeshRenderer>();
  auto* right = Object::Create("Right")->AddComponent<MeshRenderer>();
  left->SetSharedMaterial(shared);
  right->SetSharedMaterial(shared);

  // The first call to material() clones the shared material and marks the name; later calls return
  // that same clone. Writing to it therefore leaves the shared material, and the renderer on the
  // right, untouched.
  const std::shared_ptr<Material> own = left->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name, "Tracks (Instance)");
  EXPECT_EQ(left->material(), own);
  own->SetFloat("_Scroll", 0.5f);
  EXPECT_FALSE(shared->HasFloat("_Scroll"));
  EXPECT_EQ(right->sharedMaterial(), shared);
}

TEST_F(MaterialTest, ShaderGlobalsAndBuffersKeepWhatWasSet) {
  // Globals belong to no material, so the test compares with the revision found at its start
  // instead of assuming a number.
  const uint64_t revision = Shader::globalsRevision();
  Shader::SetGlobalFloat("_GlobalCpuTime", 12.5f);
  Shader::SetGlobalVector("_GlobalCamBlurDir", {0.25f, -2.f, 0.f, 0.f});
  EXPECT_EQ(Shader::GetGlobalFloat("_GlobalCpuTime"), 12.5f);
  EXPECT_EQ(Shader::GetGlobalVector("_GlobalCamBlurDir"), Vector4(0.25f, -2.f, 0.f, 0.f));
  EXPECT_EQ(Shader::GetGlobalFloat("_NeverSet"), 0.f);
  EXPECT_GT(Shader::globalsRevision(), revision);

  // One element of 20 bytes has room for five 32-bit words. Six words would need 24 bytes, so that
  // write is refused.
  auto args = std::make_shared<ComputeBuffer>(1, 20, ComputeBufferType::IndirectArguments);
  const std::vector<uint32_t> words{36, 250, 0, 0, 0};
  EXPECT_TRUE(args->SetData(words));
  EXPECT_FALSE(args->SetData(std::vector<uint32_t>(6)));
  std::vector<uint32_t> back(5);
  args->GetData(std::span<uint32_t>(back));
  EXPECT_EQ(back, words);
  Material grass;
  grass.SetBuffer("meshMatrix", args);
  EXPECT_EQ(grass.GetBuffer("meshMatrix"), args);
}
}  // namespace
