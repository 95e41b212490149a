/*
 * Assembles objects for the arms templates: a child is created and posed under its parent, then
 * given a mesh and material or a particle emitter. ModelChild chains the first two steps, and the
 * returned pointers let callers adjust the result.
 */
#include "content/ArmsParts.h"

#include "content/ArmsAssets.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

Object* ArmsParts::Child(Object& parent, std::string_view name, Vector3 position, Quaternion rotation) {
  Object* child = Object::Create(name);
  // Copied once, so a later change of the parent's layer doesn't reach the child.
  child->layer = parent.layer;
  child->transform().SetParent(&parent.transform(), false);
  child->transform().SetLocalPosition(position);
  child->transform().SetLocalRotation(rotation);
  return child;
}

MeshRenderer* ArmsParts::AddModel(Object& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  object.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  auto* renderer = object.AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

MeshRenderer* ArmsParts::ModelChild(Object& parent, std::string_view name, std::shared_ptr<Mesh> mesh,
                                    Vector3 position) {
  return AddModel(*Child(parent, name, position), std::move(mesh), ArmsAssets::ArmsMaterial());
}

ParticleSystem* ArmsParts::AddEmitter(Object& object, const EffectKind& effect) {
  auto* emitter = object.AddComponent<ParticleSystem>();
  emitter->main.duration = effect.duration;
  emitter->main.loop = effect.loop;
  emitter->main.playOnAwake = true;
  emitter->main.startLifetime = effect.startLifetime;
  emitter->main.startSpeed = effect.startSpeed;
  emitter->main.startSize = effect.startSize;
  emitter->main.startColor = effect.color;
  // A stream needs room for those alive at once: rate 10 and lifetime 0.55 give 5, plus one for
  // the fraction cut off.
  emitter->main.maxParticles = effect.loop ? static_cast<int>(effect.rate * effect.startLifetime) + 1 : effect.burst;
  // A burst of 12 over 0.1 seconds becomes a rate of 120, so its duration must be above zero.
  emitter->emission.rateOverTime = effect.loop ? effect.rate : static_cast<float>(effect.burst) / effect.duration;
  return emitter;
}
