/*
 * Keeps a material's values in four tables, for floats, vectors, textures and buffers. The typed
 * setters end in one of these tables and then move the revision, even when the value is the same
 * as before. Getters only read, converting where two types share a table.
 */
#include "engine/render/Material.h"

#include <cmath>

namespace {
// Each thread counts its own ids from 1.
thread_local int nextMaterialId = 1;
}  // namespace

Material::Material(std::string shaderName) : instanceId_(nextMaterialId++), shaderName_(std::move(shaderName)) {}

// The revision is not copied: the new material starts again at 0 under its new id. Buffers are
// shared with the original, not duplicated.
Material::Material(const Material& other)
    : name(other.name),
      instanceId_(nextMaterialId++),
      shaderName_(other.shaderName_),
      floats_(other.floats_),
      vectors_(other.vectors_),
      textures_(other.textures_),
      buffers_(other.buffers_),
      renderQueue_(other.renderQueue_),
      enableInstancing_(other.enableInstancing_) {}

// The target keeps its own id and moves its own revision on, so a watcher of this material sees
// the change. Assigning to itself changes nothing.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name = other.name;
  shaderName_ = other.shaderName_;
  floats_ = other.floats_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
  buffers_ = other.buffers_;
  renderQueue_ = other.renderQueue_;
  enableInstancing_ = other.enableInstancing_;
  Changed();
  return *this;
}

void Material::SetShaderName(std::string shaderName) {
  shaderName_ = std::move(shaderName);
  Changed();
}

bool Material::HasProperty(std::string_view property) const {
  // Integers are covered by the float table and vectors by the colour table.
  return HasFloat(property) || HasColor(property) || HasTexture(property) || HasBuffer(property);
}

float Material::GetFloat(std::string_view property) const { return ReadProperty(floats_, property); }
// Rounds to the nearest integer, so 2.9999 reads as 3 where a plain cast would give 2.
int Material::GetInt(std::string_view property) const { return static_cast<int>(std::lround(GetFloat(property))); }
Color Material::GetColor(std::string_view property) const { return Color(ReadProperty(vectors_, property)); }
Vector4 Material::GetVector(std::string_view property) const { return ReadProperty(vectors_, property); }
TextureRef Material::GetTexture(std::string_view property) const { return ReadProperty(textures_, property); }
std::shared_ptr<ComputeBuffer> Material::GetBuffer(std::string_view property) const {
  return ReadProperty(buffers_, property);
}

void Material::SetFloat(std::string_view property, float value) {
  PutProperty(floats_, property, value);
  Changed();
}

// A float holds integers exactly only up to 16777216; 16777217 reads back as 16777216.
void Material::SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }

void Material::SetColor(std::string_view property, Color value) { SetVector(property, Vector4(value)); }

void Material::SetVector(std::string_view property, Vector4 value) {
  PutProperty(vectors_, property, value);
  Changed();
}

void Material::SetTexture(std::string_view property, TextureRef texture) {
  PutProperty(textures_, property, std::move(texture));
  Changed();
}

void Material::SetBuffer(std::string_view property, std::shared_ptr<ComputeBuffer> buffer) {
  PutProperty(buffers_, property, std::move(buffer));
  Changed();
}

void Material::SetRenderQueue(int queue) {
  renderQueue_ = queue;
  Changed();
}

void Material::SetEnableInstancing(bool enable) {
  enableInstancing_ = enable;
  Changed();
}
