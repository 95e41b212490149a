#pragma once
#include <string>

// How the two materials of a contact combine. When the two sides ask for different rules,
// the one later in this list wins.
enum class PhysicMaterialCombine { Average, Minimum, Multiply, Maximum };

// Friction and bounce of a collider's surface. A contact holds and slides with one
// coefficient: the two sides' frictions combined, each side's being the mean of its static
// and dynamic friction.
struct PhysicMaterial {
  std::string name = "Default";
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

  // No friction whatever the other side is: a body with it slides down any slope.
  static PhysicMaterial Frictionless();
  float friction() const { return (staticFriction + dynamicFriction) * 0.5f; }
  static float Combine(float a, PhysicMaterialCombine ruleA, float b, PhysicMaterialCombine ruleB);
};
