#pragma once
#include "engine/render/Renderer.h"

// Draws the mesh of the MeshFilter on the same object.
class MeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> renderedMesh() const override;
};
