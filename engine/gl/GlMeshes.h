#pragma once
#include <GL/glew.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>

#include "engine/core/Matrix4x4.h"

class Mesh;

// The vertex attribute slots every program of this backend reads.
enum GlAttribute : GLuint {
  kAttributePosition = 0,
  kAttributeNormal = 1,
  kAttributeUV = 2,
  kAttributeColor = 3,
  // Four slots, one a matrix column, advanced once per instance.
  kAttributeInstanceMatrix = 4,
};

// One mesh on the GPU: interleaved vertices, its index buffer and the vertex array that
// binds them, with the instance matrices read from the shared instance buffer.
struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLenum indexType = GL_UNSIGNED_SHORT;
  int indexCount = 0;
};

// The GL copies of the meshes the models hold, uploaded again when a mesh's revision moves,
// and the buffer of per-instance matrices that instanced draws fill.
class GlMeshes {
 public:
  GlMeshes();
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  const GlMesh& Resolve(const std::shared_ptr<Mesh>& mesh);
  // Fills the instance buffer; every mesh's vertex array reads it.
  void SetInstances(std::span<const Matrix4x4> matrices);
  // Draws one sub-mesh of a resolved mesh `instances` times.
  static void DrawSubMesh(const Mesh& mesh, const GlMesh& gl, int subMesh, int instances);
  // Draws `indexCount` indices from `indexStart` `instances` times, kept within the buffer.
  static void DrawRange(const GlMesh& gl, int indexStart, int indexCount, int instances);

  void Collect();

 private:
  struct Entry {
    std::weak_ptr<Mesh> owner;
    GlMesh gl;
    uint64_t revision = 0;
  };
  void Upload(Entry& entry, const Mesh& mesh);
  static void Release(GlMesh& mesh);

  std::unordered_map<const Mesh*, Entry> meshes_;
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
};
