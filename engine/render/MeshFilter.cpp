/*
 * Holds a mesh that may be shared, and copies it on the first call to mesh().
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/Mesh.h"

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (mesh_ && !owned_) {
    auto copy = std::make_shared<Mesh>(*mesh_);
    copy->name += " Instance";
    mesh_ = std::move(copy);
  }
  owned_ = mesh_ != nullptr;
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  // Counts as owned already, so mesh() returns it without copying.
  owned_ = true;
}
