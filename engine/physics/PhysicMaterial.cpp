/*
 * Supplies a zero-friction material and the rule that merges two surface values into one.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

PhysicMaterial PhysicMaterial::Frictionless() {
  PhysicMaterial m;
  m.name = "Frictionless";
  m.dynamicFriction = 0.f;
  m.staticFriction = 0.f;
  // Against a default surface Minimum outranks Average and gives min(0, 0.6) = 0, where averaging
  // would leave 0.3.
  m.frictionCombine = PhysicMaterialCombine::Minimum;
  return m;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB) {
  // Compares by declaration order, so reordering the enum changes which rule wins.
  switch (std::max(ruleA, ruleB)) {
    case PhysicMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return (a + b) * 0.5f;
}
