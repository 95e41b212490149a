#pragma once
#include <vector>

#include "engine/core/Matrix4x4.h"

class Camera;
class ImageEffect;
class Light;
class Outline;
class Projector;
class Renderer;
struct InstancedDraw;

// What one camera draws this frame, culled by its mask and by LOD groups.
struct CameraView {
  Camera* camera = nullptr;
  Matrix4x4 worldToCameraMatrix;
  Matrix4x4 projectionMatrix;
  int pixelWidth = 0;
  int pixelHeight = 0;
  // Enabled renderers with a mesh and a material that show more than their shadow.
  std::vector<Renderer*> renderers;
  std::vector<const InstancedDraw*> instancedDraws;
  // Enabled effects on the camera's object, in component order.
  std::vector<ImageEffect*> imageEffects;
};

// Everything a backend needs for one frame; valid during RenderBackend::Render only. The
// fog, ambient light, quality and shader globals are read from RenderSettings,
// QualitySettings and Shader.
struct RenderFrame {
  // Lowest depth first.
  std::vector<CameraView> views;
  std::vector<Light*> lights;
  std::vector<Projector*> projectors;
  std::vector<Outline*> outlines;
};
