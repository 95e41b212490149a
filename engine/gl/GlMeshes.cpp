/*
 * Keeps one GPU copy per Mesh address and draws index ranges from it. Resolve finds or makes the
 * entry and calls Upload when the copy is absent or out of date; the GlMesh it returns then goes
 * to DrawSubMesh or DrawRange. Every vertex array also points at the one instance buffer, so
 * SetInstances has to run before a draw whose program reads the instance slots. Collect erases the
 * entries of dead meshes, which ends the references Resolve gave out for them.
 */
#include "engine/gl/GlMeshes.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/render/Mesh.h"

namespace {
// Takes 36 bytes: eight floats and four colour bytes. Upload describes the same layout through
// offsetof, so a new field needs its own attribute there.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};

// Adding 0.5 rounds instead of truncating: 0.5 becomes 128, and 1 gives 255.5, cut to 255. The
// clamp keeps colours outside 0..1 from overflowing the byte.
uint8_t Byte(float channel) { return static_cast<uint8_t>(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f); }

void Attribute(GLuint slot, GLint size, GLenum type, GLboolean normalized, size_t offset) {
  glEnableVertexAttribArray(slot);
  glVertexAttribPointer(slot, size, type, normalized, sizeof(Vertex), reinterpret_cast<const void*>(offset));
}
}  // namespace

GlMeshes::GlMeshes() {
  glGenBuffers(1, &instanceBuffer_);
  // Gives the buffer storage and one instance to read before the first real call.
  SetInstances(std::span<const Matrix4x4>(&Matrix4x4::identity, 1));
}

GlMeshes::~GlMeshes() {
  for (auto& [key, entry] : meshes_) Release(entry.gl);
  glDeleteBuffers(1, &instanceBuffer_);
}

void GlMeshes::Release(GlMesh& mesh) {
  glDeleteVertexArrays(1, &mesh.vertexArray);
  glDeleteBuffers(1, &mesh.vertices);
  glDeleteBuffers(1, &mesh.indices);
  mesh = GlMesh{};
}

void GlMeshes::SetInstances(std::span<const Matrix4x4> matrices) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = matrices.size_bytes();
  if (bytes > instanceCapacity_) {
    // Grows at least twofold and never shrinks: from 64 bytes, three 64-byte matrices ask for 192,
    // and a fourth then takes it to 384. The buffer keeps its name, so the vertex arrays that
    // point at it stay valid.
    instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices.data());
}

void GlMeshes::Upload(Entry& entry, const Mesh& mesh) {
  GlMesh& gl = entry.gl;
  if (gl.vertexArray == 0) {
    glGenVertexArrays(1, &gl.vertexArray);
    glGenBuffers(1, &gl.vertices);
    glGenBuffers(1, &gl.indices);
    glBindVertexArray(gl.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
    Attribute(kAttributePosition, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position));
    Attribute(kAttributeNormal, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal));
    Attribute(kAttributeUV, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv));
    Attribute(kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, color));
    // An attribute pointer records the buffer bound at that moment, so these four slots read the
    // shared buffer while the ones above keep the mesh's own.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint column = 0; column < 4; ++column) {
      const GLuint slot = kAttributeInstanceMatrix + column;
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                            reinterpret_cast<const void*>(column * 4 * sizeof(float)));
      glVertexAttribDivisor(slot, 1);
    }
    // The vertex array remembers this binding, so on a later upload binding the array alone makes
    // the index data below reach gl.indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indices);
  }
  glBindVertexArray(gl.vertexArray);

  const auto& positions = mesh.vertices();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uv();
  const auto& colors = mesh.colors();
  std::vector<Vertex> vertices(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    Vertex& v = vertices[i];
    v.position[0] = positions[i].x, v.position[1] = positions[i].y, v.position[2] = positions[i].z;
    // Streams shorter than the positions are filled up: zero normal, zero uv, white.
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::zero;
    v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2::zero;
    v.uv[0] = uv.x, v.uv[1] = uv.y;
    const Color c = i < colors.size() ? colors[i] : Color::white;
    v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
  }
  glBindBuffer(GL_ARRAY_BUFFER, gl.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);

  const auto& triangles = mesh.triangles();
  gl.indexType = mesh.indexFormat() == IndexFormat::UInt16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  if (gl.indexType == GL_UNSIGNED_SHORT) {
    std::vector<uint16_t> narrow(triangles.begin(), triangles.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(narrow.size() * sizeof(uint16_t)), narrow.data(),
                 GL_STATIC_DRAW);
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int)), triangles.data(),
                 GL_STATIC_DRAW);
  }
  glBindVertexArray(0);
  gl.indexCount = static_cast<int>(triangles.size());
  entry.revision = mesh.revision();
}

const GlMesh& GlMeshes::Resolve(const std::shared_ptr<Mesh>& mesh) {
  Entry& entry = meshes_[mesh.get()];
  // A new mesh can be given the address of a dead one. The weak owner tells them apart, even when
  // both revisions are equal.
  if (entry.gl.vertexArray != 0 && entry.owner.lock() != mesh) Release(entry.gl);
  if (entry.gl.vertexArray == 0 || entry.revision != mesh->revision()) {
    entry.owner = mesh;
    Upload(entry, *mesh);
  }
  return entry.gl;
}

void GlMeshes::DrawSubMesh(const Mesh& mesh, const GlMesh& gl, int subMesh, int instances) {
  const SubMeshDescriptor part = mesh.GetSubMesh(subMesh);
  DrawRange(gl, part.indexStart, part.indexCount, instances);
}

void GlMeshes::DrawRange(const GlMesh& gl, int indexStart, int indexCount, int instances) {
  // With 36 indices, start 30 and count 12 draw 6; start 40 leaves -4 and draws nothing.
  indexCount = std::min(indexCount, gl.indexCount - indexStart);
  if (indexCount <= 0 || indexStart < 0 || instances <= 0) return;
  const size_t indexSize = gl.indexType == GL_UNSIGNED_SHORT ? sizeof(uint16_t) : sizeof(uint32_t);
  glBindVertexArray(gl.vertexArray);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount, gl.indexType,
                          reinterpret_cast<const void*>(static_cast<size_t>(indexStart) * indexSize), instances);
}

void GlMeshes::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.owner.expired()) {
      Release(it->second.gl);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}
