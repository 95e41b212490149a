#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/PropertyMap.h"
#include "engine/render/TextureRef.h"

class ComputeBuffer;

// A shader by name and the named values it is drawn with. A property exists once it has
// been set. Colours and vectors share one table, and integers are kept as floats, so a
// value set one way reads back the other. Every change moves `revision`, which a drawing
// backend watches. Copying makes a new material, with its own instance id, that a
// renderer can change alone.
class Material {
 public:
  static constexpr int geometryQueue = 2000;
  static constexpr int transparentQueue = 3000;

  explicit Material(std::string shaderName = "Standard");
  Material(const Material& other);
  Material& operator=(const Material& other);

  std::string name;
  int GetInstanceID() const { return instanceId_; }
  uint64_t revision() const { return revision_; }

  const std::string& shaderName() const { return shaderName_; }
  void SetShaderName(std::string shaderName);

  // "_Color" and "_MainTex".
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  TextureRef mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(TextureRef texture) { SetTexture("_MainTex", std::move(texture)); }
  // How far "_MainTex" is shifted over the surface, in texture widths: a scrolling track.
  Vector2 mainTextureOffset() const {
    const Vector4 offset = GetVector("_MainTex_Offset");
    return {offset.x, offset.y};
  }
  void SetMainTextureOffset(Vector2 offset) { SetVector("_MainTex_Offset", Vector4(offset.x, offset.y, 0.f, 0.f)); }

  bool HasProperty(std::string_view property) const;
  bool HasFloat(std::string_view property) const { return floats_.contains(property); }
  bool HasInt(std::string_view property) const { return HasFloat(property); }
  bool HasColor(std::string_view property) const { return vectors_.contains(property); }
  bool HasVector(std::string_view property) const { return HasColor(property); }
  bool HasTexture(std::string_view property) const { return textures_.contains(property); }
  bool HasBuffer(std::string_view property) const { return buffers_.contains(property); }

  // Missing properties read as 0, clear and none.
  float GetFloat(std::string_view property) const;
  int GetInt(std::string_view property) const;
  Color GetColor(std::string_view property) const;
  Vector4 GetVector(std::string_view property) const;
  TextureRef GetTexture(std::string_view property) const;
  std::shared_ptr<ComputeBuffer> GetBuffer(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  void SetInt(std::string_view property, int value);
  void SetColor(std::string_view property, Color value);
  void SetVector(std::string_view property, Vector4 value);
  // An empty texture removes nothing: the property stays, holding none.
  void SetTexture(std::string_view property, TextureRef texture);
  void SetBuffer(std::string_view property, std::shared_ptr<ComputeBuffer> buffer);

  // For a drawing backend that binds every value.
  const PropertyMap<float>& floats() const { return floats_; }
  const PropertyMap<Vector4>& vectors() const { return vectors_; }
  const PropertyMap<TextureRef>& textures() const { return textures_; }
  const PropertyMap<std::shared_ptr<ComputeBuffer>>& buffers() const { return buffers_; }

  // Lower queues draw first; from transparentQueue on, back to front.
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue);
  bool enableInstancing() const { return enableInstancing_; }
  void SetEnableInstancing(bool enable);

 private:
  void Changed() { ++revision_; }

  int instanceId_ = 0;
  uint64_t revision_ = 0;
  std::string shaderName_;
  PropertyMap<float> floats_;
  PropertyMap<Vector4> vectors_;
  PropertyMap<TextureRef> textures_;
  PropertyMap<std::shared_ptr<ComputeBuffer>> buffers_;
  int renderQueue_ = geometryQueue;
  bool enableInstancing_ = false;
};
