#pragma once
#include <memory>
#include <string_view>

#include "content/EffectTable.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class Material;
class Mesh;
class MeshRenderer;
class Object;
class ParticleSystem;

// Small steps that every arms template is built from.
struct ArmsParts {
  // A child object at a local pose.
  static Object* Child(Object& parent, std::string_view name, Vector3 position = Vector3::zero,
                       Quaternion rotation = Quaternion::identity);
  static MeshRenderer* AddModel(Object& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
  // A child drawing the mesh with the arms' material.
  static MeshRenderer* ModelChild(Object& parent, std::string_view name, std::shared_ptr<Mesh> mesh,
                                  Vector3 position = Vector3::zero);
  // The effect's emitter on the object: a burst over its duration, or a steady stream.
  static ParticleSystem* AddEmitter(Object& object, const EffectKind& effect);
};
