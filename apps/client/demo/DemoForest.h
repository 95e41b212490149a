#pragma once
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"

class ComputeBuffer;
class Material;
class Mesh;

// Asks every frame for one mesh drawn at many places: by a list of matrices, or, when
// `indirect` is set, by the material's matrix buffer and an argument buffer.
class DemoForest : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  std::vector<Matrix4x4> matrices;
  bool indirect = false;

  void Start() override;
  void Update() override;

 private:
  std::shared_ptr<ComputeBuffer> args_;
  Bounds bounds_;
};
