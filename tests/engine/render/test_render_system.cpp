/*
 * Tests what the render system hands to its backend for each frame: renderers, instanced draws,
 * levels of detail, image effects and outlines. Most tests place props in front of one camera, run
 * a frame and read the counters of the null backend, which describe the last frame and are not
 * running totals. The last test swaps in a backend of its own through the thread's factory to see
 * which frames reach it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"

namespace {
std::shared_ptr<Mesh> Triangle() {
  auto mesh = std::make_shared<Mesh>("Triangle");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  mesh->SetTriangles({0, 1, 2});
  mesh->RecalculateBounds();
  return mesh;
}

// All members, the engine first, are built before the constructor's body runs, so it can already
// reach the backend and create the camera. The camera stands 10 m back on z, looking at props near
// the origin.
struct RenderSystemTest : ::testing::Test {
  RenderSystemTest() {
    backend().recordsFrames = true;
    camera = Object::Create("Camera")->AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
  }

  // Creates an object with everything a renderer needs to be drawn: a mesh through its filter, and
  // a material. All props share the same mesh and material.
  MeshRenderer* Prop(const char* name, Vector3 position) {
    Object* object = Object::Create(name);
    object->transform().SetPosition(position);
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material);
    return renderer;
  }

  // Casting to a reference throws if the engine runs on another kind of backend, so a wrong setup
  // fails at once.
  NullRenderBackend& backend() { return dynamic_cast<NullRenderBackend&>(RenderSystem::Current().backend()); }

  Engine engine;
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> mesh = Triangle();
  std::shared_ptr<Material> material = std::make_shared<Material>();
};

TEST_F(RenderSystemTest, TheNullBackendCountsRenderersAndInstancedDrawsOfEachFrame) {
  Prop("A", {0, 0, 0});
  MeshRenderer* b = Prop("B", {2, 0, 0});
  const std::vector<Matrix4x4> corpses{Matrix4x4::Translate({1, 0, 0}), Matrix4x4::Translate({2, 0, 0}),
                                       Matrix4x4::Translate({3, 0, 0})};
  Graphics::DrawMeshInstanced(mesh, 0, material, corpses);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(backend().camerasLastFrame, 1);
  // The two props count here; the instanced draw is counted apart, as one draw with three
  // instances.
  EXPECT_EQ(backend().drawCallsLastFrame, 2);
  EXPECT_EQ(backend().instancedDrawsLastFrame, 1);
  EXPECT_EQ(backend().instancesLastFrame, 3);

  // Instanced draws last one frame; a disabled renderer, one on a culled layer and one that
  // casts only its shadow vanish.
  b->SetEnabled(false);
  MeshRenderer* c = Prop("C", {0, 1, 0});
  c->gameObject().layer = 4;
  // Clears the bit of layer 4 and leaves the camera's other layers as they were.
  camera->cullingMask &= ~(1u << 4);
  Prop("OwnBody", {0, -1, 0})->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  engine.Frame(1.f / 60.f);
  // Of the four props only A is left: B is disabled, C is on the culled layer and OwnBody casts
  // just a shadow.
  EXPECT_EQ(backend().drawCallsLastFrame, 1);
  EXPECT_EQ(backend().instancedDrawsLastFrame, 0);

  camera->SetEnabled(false);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(backend().camerasLastFrame, 0);
  EXPECT_EQ(backend().drawCallsLastFrame, 0);
}

TEST_F(RenderSystemTest, AnIndirectDrawCountsTheInstancesItsArgumentBufferHoldsWhenDrawn) {
  auto args = std::make_shared<ComputeBuffer>(1, 20, ComputeBufferType::IndirectArguments);
  args->SetData(std::vector<uint32_t>{3, 0, 0, 0, 0});
  Graphics::DrawMeshInstancedIndirect(mesh, 0, material, Bounds(Vector3::zero, Vector3::one * 10000.f), args);
  // The second word is the instance count. It is still 0 when the draw is queued and becomes 250
  // before the frame, so a count read too early would give 0.
  args->SetData(std::vector<uint32_t>{3, 250, 0, 0, 0});
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(backend().instancedDrawsLastFrame, 1);
  EXPECT_EQ(backend().instancesLastFrame, 250);
}

TEST_F(RenderSystemTest, EachCameraShowsOneLevelOfALODGroupByTheObjectsSizeOnScreen) {
  MeshRenderer* detailed = Prop("LOD0", {0, 0, 0});
  MeshRenderer* box = Prop("LOD1", {0, 0, 0});
  auto* group = detailed->gameObject().AddComponent<LODGroup>();
  group->size = 2.f;
  // Each level has the smallest share of the screen's height at which it is still used: the
  // detailed one down to 0.5, the box down to 0.05, and below that nothing.
  group->SetLODs({{0.5f, {detailed}}, {0.05f, {box}}});
  // Builds a frame for one camera without rendering it and returns the renderers in its single
  // view.
  auto visible = [&](Camera& c) {
    Camera* cameras[] = {&c};
    return RenderSystem::Current().BuildFrame(cameras).views.front().renderers;
  };

  // 2 m at 1 m fills more than the screen's height; at 10 m about a sixth of it.
  camera->transform().SetPosition({0, 0, -1});
  EXPECT_EQ(visible(*camera), std::vector<Renderer*>{detailed});
  camera->transform().SetPosition({0, 0, -10});
  EXPECT_EQ(visible(*camera), std::vector<Renderer*>{box});
  // The view is now about 1155 m high, so 2 m fill roughly 0.002 of it, far below 0.05.
  camera->transform().SetPosition({0, 0, -1000});
  EXPECT_TRUE(visible(*camera).empty());
  // A forced level overrides the size on screen, so the detailed prop shows even from 1000 m.
  group->ForceLOD(0);
  EXPECT_EQ(visible(*camera), std::vector<Renderer*>{detailed});
}

// Counts its calls, then lets the base class do the actual pass. Without that call no blit would
// reach the backend.
struct CountingEffect : ImageEffect {
  int passes = 0;
  void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                     const std::shared_ptr<RenderTexture>& destination) override {
    ++passes;
    ImageEffect::OnRenderImage(source, destination);
  }
};

TEST_F(RenderSystemTest, ImageEffectsOnACameraRunEveryFrameAndTheirBlitsCount) {
  auto* effect = camera->gameObject().AddComponent<CountingEffect>();
  effect->material = material;
  engine.Frame(1.f / 60.f);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(effect->passes, 2);
  // Two frames have run, but the counter covers the last one alone.
  EXPECT_EQ(backend().blitsLastFrame, 1);
  effect->SetEnabled(false);
  engine.Frame(1.f / 60.f);
  EXPECT_EQ(effect->passes, 2);
  EXPECT_EQ(backend().blitsLastFrame, 0);
}

TEST_F(RenderSystemTest, AnOutlineWithALifetimeRemovesItselfWhenItEnds) {
  Object* target = Object::Create("Attacker");
  auto* outline = target->AddComponent<Outline>();
  outline->outlineColor = Color::red;
  outline->outlineMode = Outline::Mode::OutlineAndSilhouette;
  outline->lifetime = 5.f;
  // The lifetime runs on engine time: after 4.9 s the outline is still there, and 0.2 s more takes
  // it past its 5 s.
  engine.Advance(4.9f, 0.1f);
  EXPECT_EQ(target->GetComponent<Outline>(), outline);
  EXPECT_EQ(backend().outlinesLastFrame, 1);
  engine.Advance(0.2f, 0.1f);
  EXPECT_EQ(target->GetComponent<Outline>(), nullptr);
  // One more frame is run because the counter keeps the value of the last frame rendered.
  engine.Frame(0.1f);
  EXPECT_EQ(backend().outlinesLastFrame, 0);
}

// Notes the number of views in each frame it is given and draws nothing. The list belongs to the
// caller and has to outlive the backend.
struct RecordingBackend : RenderBackend {
  std::vector<int>* viewsPerFrame;
  explicit RecordingBackend(std::vector<int>* record) : viewsPerFrame(record) {}
  void Render(const RenderFrame& frame) override { viewsPerFrame->push_back(static_cast<int>(frame.views.size())); }
  void Blit(const std::shared_ptr<RenderTexture>&, const std::shared_ptr<RenderTexture>&,
            const std::shared_ptr<Material>&, int) override {}
};

TEST(RenderBackendChoice, AFactorySetOnTheThreadPicksTheBackendOfPeersMadeAfterIt) {
  std::vector<int> frames;
  // The factory is asked when an engine is made, so it has to be set before that. It captures the
  // local list by reference.
  RenderBackend::SetFactory([&frames] { return std::make_unique<RecordingBackend>(&frames); });
  {
    // The scope ends this engine before the factory is cleared and the next engine is made.
    Engine engine;
    auto* camera = Object::Create("Scope")->AddComponent<Camera>();
    Object::Create("Main")->AddComponent<Camera>();
    engine.Frame(1.f / 60.f);
    // Rendering one camera by hand makes a frame of its own with a single view, hence 2 and then 1
    // in the list.
    camera->Render();
  }
  // An empty factory brings back the default backend. Left in place, the old one would refer to a
  // list that is gone once this test returns.
  RenderBackend::SetFactory({});
  Engine engine;
  Object::Create("Camera")->AddComponent<Camera>();
  EXPECT_NE(dynamic_cast<NullRenderBackend*>(&RenderSystem::Current().backend()), nullptr);
  EXPECT_EQ(frames, (std::vector<int>{2, 1}));
}
}  // namespace
