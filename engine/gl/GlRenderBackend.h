#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/gl/GlMeshes.h"
#include "engine/gl/GlProgram.h"
#include "engine/gl/GlTextures.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

class Material;
class Mesh;
class Outline;
struct GlShaderSource;
struct InstancedDraw;

// Draws the render models with OpenGL 3.3 on the context current when it was made (the
// window's). Each camera draws into its target (the screen without one) over its clear
// (sky, colour, depth or nothing), lit by the brightest directional light, up to four
// point and spot lights, the ambient light and the fog of RenderSettings; opaque queues
// first, then transparent ones back to front. A camera with image effects draws into a
// texture that its effects pass on to the target. What a camera draws into a render
// texture is also read back into the texture's pixel store, so that ReadPixels sees it.
// Outlined objects get their highlight over everything else the camera drew.
class GlRenderBackend : public RenderBackend {
 public:
  GlRenderBackend();
  ~GlRenderBackend() override;

  void Render(const RenderFrame& frame) override;
  void Blit(const std::shared_ptr<RenderTexture>& source, const std::shared_ptr<RenderTexture>& destination,
            const std::shared_ptr<Material>& material, int pass) override;

  // Ends the scene part of a screen frame, before overlays draw over it: a frame in which no
  // camera drew on the screen is cleared to black, and copies of models that are gone are
  // freed.
  void FinishSceneFrame();

  GlTextures& textures() { return textures_; }
  GlMeshes& meshes() { return meshes_; }

  struct Statistics {
    int cameras = 0;
    int drawCalls = 0;
    int instances = 0;
  };
  // What the last screen frame drew.
  const Statistics& lastFrame() const { return lastFrame_; }

 private:
  // The lights of one frame as the shaders take them.
  struct FrameLights {
    Vector3 direction{0.f, -1.f, 0.f};
    Color color = Color::black;
    int pointCount = 0;
    float pointPosition[16] = {};
    float pointColor[16] = {};
    float pointCone[16] = {};
  };
  // One sub-mesh to draw with one material, once or per instance.
  struct DrawItem {
    const Material* material = nullptr;
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    Matrix4x4 objectToWorld;
    const InstancedDraw* instanced = nullptr;
    int queue = 0;
    float distance = 0.f;
  };
  FrameLights GatherLights(const RenderFrame& frame, const CameraView& view) const;

  void RenderView(const CameraView& view, const FrameLights& lights);
  void DrawScene(const CameraView& view, const FrameLights& lights);
  void DrawSky(const CameraView& view, const FrameLights& lights);
  void DrawOutlines(const CameraView& view);
  void CollectRenderers(const CameraView& view, std::vector<DrawItem>& items) const;
  void CollectInstanced(const CameraView& view, std::vector<DrawItem>& items) const;
  void Draw(const DrawItem& item, const CameraView& view, const FrameLights& lights);
  // The matrices of an indirect draw, from the material's buffer of 4x4 matrices.
  bool IndirectInstances(const InstancedDraw& draw, std::vector<Matrix4x4>& matrices, int& indexStart,
                         int& indexCount) const;
  void SetViewUniforms(const GlProgram& program, const CameraView& view, const FrameLights& lights);
  // The scene program for a material, compiled on first use; nullptr when it cannot be.
  const GlProgram* SceneProgram(const Material& material, bool instanced);
  const GlProgram* ScreenProgram(const std::string& name, const GlShaderSource& source);
  void BindTarget(const std::shared_ptr<RenderTexture>& target, int& width, int& height);
  void ReadBack(const std::shared_ptr<RenderTexture>& target);
  const std::shared_ptr<RenderTexture>& EffectTexture(int index, int width, int height);

  GlTextures textures_;
  GlMeshes meshes_;
  std::map<std::pair<std::string, bool>, std::unique_ptr<GlProgram>> scenePrograms_;
  std::map<std::string, std::unique_ptr<GlProgram>> screenPrograms_;
  std::unique_ptr<GlProgram> outlineProgram_;
  // The frame being drawn's highlighted objects.
  const std::vector<Outline*>* frameOutlines_ = nullptr;
  // The view whose values each program holds, so they are set once per view.
  std::unordered_map<const GlProgram*, uint64_t> programView_;
  uint64_t viewSerial_ = 0;
  GLuint emptyVertexArray_ = 0;
  std::shared_ptr<RenderTexture> effectTextures_[2];
  std::vector<const RenderTexture*> readBackSkipped_;
  std::vector<Matrix4x4> instanceScratch_;
  bool screenDrawn_ = false;
  Statistics current_;
  Statistics lastFrame_;
};
