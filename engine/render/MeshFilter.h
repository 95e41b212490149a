#pragma once
#include <memory>

#include "engine/core/Component.h"

class Mesh;

// Holds the mesh that the object's MeshRenderer draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // The mesh, copied on first use so that changes stay on this object.
  std::shared_ptr<Mesh> mesh();
  // Makes the given mesh this filter's own, as if copied already.
  void SetMesh(std::shared_ptr<Mesh> mesh);

 private:
  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};
