/*
 * Keeps the animator's parameters in one list searched by name, with every value stored as a float
 * whatever its type, and gives out layer names and weights. The setters all end in Set, which
 * needs an initialized animator, while the getters answer zero or false for a name that is not in
 * the list. Layer names come from the controller, weights from the running layers.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"

Animator::Parameter* Animator::FindParameter(std::string_view name) {
  for (Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::Set(std::string_view name, AnimatorControllerParameterType type, float value) {
  if (!initialized_) return;
  // A known parameter keeps the type it was added with, even when a setter of another type writes
  // it. An unknown name is added with the caller's type.
  if (Parameter* p = FindParameter(name)) {
    p->value = value;
    return;
  }
  parameters_.push_back({std::string(name), type, value});
}

void Animator::SetFloat(std::string_view name, float value) {
  Set(name, AnimatorControllerParameterType::Float, value);
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p ? p->value : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
  // A float holds whole numbers exactly only up to 16777216; a larger value may read back as a
  // neighbour.
  Set(name, AnimatorControllerParameterType::Int, static_cast<float>(value));
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  // Rounds to the nearest whole number, so 2.9 written by SetFloat reads as 3, where a bare cast
  // would give 2.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  Set(name, AnimatorControllerParameterType::Bool, value ? 1.f : 0.f);
}

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParameter(name);
  return p && p->value != 0.f;
}

void Animator::SetTrigger(std::string_view name) { Set(name, AnimatorControllerParameterType::Trigger, 1.f); }

void Animator::ResetTrigger(std::string_view name) { Set(name, AnimatorControllerParameterType::Trigger, 0.f); }

bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) != nullptr; }

std::string Animator::GetLayerName(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return {};
  return controller_->layers[layer].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!controller_) return -1;
  for (size_t i = 0; i < controller_->layers.size(); ++i)
    if (controller_->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.f;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer 0 is left out so that the base layer keeps its weight.
  if (layer > 0 && layer < layerCount()) layers_[layer].weight = std::clamp(weight, 0.f, 1.f);
}
