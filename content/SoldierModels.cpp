#include "content/SoldierModels.h"

#include <string>

#include "content/ArmsAnimations.h"
#include "content/ArmsAssets.h"
#include "content/ArmsParts.h"
#include "content/MeshBuilder.h"
#include "content/NationTable.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
using Parts = ArmsParts;
enum Look { UNIFORM = 0, HELMET = 1, GEAR = 2, SKIN = 3 };

std::shared_ptr<Mesh> UnitCube() {
  return ArmsAssets::SharedMesh("SoldierCube", [] {
    MeshBuilder mesh;
    mesh.AddBox(Vector3::one, Color::white);
    return mesh.Build("SoldierCube");
  });
}

// One visible block of the body: a unit cube scaled to its size, which is also its hit box.
Object* Block(Object& bone, std::string_view name, Vector3 center, Vector3 size, NationID nation, Look look,
              bool hitBox = true) {
  Object* block = Parts::Child(bone, name, center);
  block->transform().SetLocalScale(size);
  block->layer = Physics::BodyLayer;
  Parts::AddModel(*block, UnitCube(), ArmsAssets::SoldierMaterials(nation)[look]);
  if (hitBox) block->AddComponent<BoxCollider>();
  return block;
}

Object* Bone(Animator& animator, Object& parent, std::string_view name, HumanBodyBones bone, Vector3 position) {
  Object* joint = Parts::Child(parent, name, position);
  animator.SetBoneTransform(bone, &joint->transform());
  return joint;
}

void Arm(Animator& animator, Object& chest, NationID nation, bool right) {
  const float side = right ? 1.f : -1.f;
  const std::string prefix = right ? "Right" : "Left";
  Object* upper =
      Bone(animator, chest, prefix + "UpperArm", right ? HumanBodyBones::RightUpperArm : HumanBodyBones::LeftUpperArm,
           {0.23f * side, 0.14f, 0.f});
  Block(*upper, prefix + "Sleeve_Upper", {0.f, -0.14f, 0.f}, {0.1f, 0.28f, 0.1f}, nation, UNIFORM);
  Object* lower = Bone(animator, *upper, prefix + "LowerArm",
                       right ? HumanBodyBones::RightLowerArm : HumanBodyBones::LeftLowerArm, {0.f, -0.28f, 0.f});
  Block(*lower, prefix + "Sleeve_Lower", {0.f, -0.12f, 0.f}, {0.09f, 0.25f, 0.09f}, nation, UNIFORM);
  Object* hand = Bone(animator, *lower, prefix + "Hand", right ? HumanBodyBones::RightHand : HumanBodyBones::LeftHand,
                      {0.f, -0.26f, 0.f});
  // Held props hang under the right hand's first child.
  if (right) Parts::Child(*hand, "GunHolder");
  Block(*hand, prefix + "Fist", {0.f, -0.04f, 0.f}, {0.08f, 0.09f, 0.08f}, nation, SKIN, false);
}

void Leg(Animator& animator, Object& hips, NationID nation, bool right) {
  const float side = right ? 1.f : -1.f;
  const std::string prefix = right ? "Right" : "Left";
  Object* upper =
      Bone(animator, hips, prefix + "UpperLeg", right ? HumanBodyBones::RightUpperLeg : HumanBodyBones::LeftUpperLeg,
           {0.1f * side, -0.05f, 0.f});
  Block(*upper, prefix + "Thigh", {0.f, -0.22f, 0.f}, {0.14f, 0.44f, 0.14f}, nation, UNIFORM);
  Object* lower = Bone(animator, *upper, prefix + "LowerLeg",
                       right ? HumanBodyBones::RightLowerLeg : HumanBodyBones::LeftLowerLeg, {0.f, -0.45f, 0.f});
  Block(*lower, prefix + "Shin", {0.f, -0.2f, 0.f}, {0.12f, 0.4f, 0.12f}, nation, UNIFORM);
  Object* foot = Bone(animator, *lower, prefix + "Foot", right ? HumanBodyBones::RightFoot : HumanBodyBones::LeftFoot,
                      {0.f, -0.42f, 0.f});
  Block(*foot, prefix + "Boot", {0.f, -0.02f, 0.05f}, {0.12f, 0.08f, 0.24f}, nation, GEAR, false);
}

// Standing on its origin, facing +z, about 1.8 m tall.
Object* MakeSoldier(const NationKind& kind) {
  Object* root = Object::Create(kind.soldierTemplate);
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(ArmsAnimations::Soldier());
  Object* hips = Bone(*animator, *root, "Hips", HumanBodyBones::Hips, {0.f, 0.95f, 0.f});
  Block(*hips, "Pelvis", {0.f, 0.f, 0.f}, {0.34f, 0.18f, 0.2f}, kind.nation, UNIFORM);
  Object* spine = Bone(*animator, *hips, "Spine", HumanBodyBones::Spine, {0.f, 0.12f, 0.f});
  Block(*spine, "Torso", {0.f, 0.2f, 0.f}, {0.4f, 0.42f, 0.22f}, kind.nation, UNIFORM);
  Block(*spine, "Belt", {0.f, 0.02f, 0.f}, {0.41f, 0.06f, 0.23f}, kind.nation, GEAR, false);
  Object* chest = Bone(*animator, *spine, "Chest", HumanBodyBones::Chest, {0.f, 0.2f, 0.f});
  Object* neck = Bone(*animator, *chest, "Neck", HumanBodyBones::Neck, {0.f, 0.2f, 0.f});
  Object* head = Bone(*animator, *neck, "HeadBone", HumanBodyBones::Head, {0.f, 0.1f, 0.f});
  Block(*head, "Head", {0.f, 0.08f, 0.f}, {0.2f, 0.22f, 0.22f}, kind.nation, SKIN);
  Block(*head, "Helmet", {0.f, 0.19f, 0.f}, {0.27f, 0.1f, 0.29f}, kind.nation, HELMET, false);
  Arm(*animator, *chest, kind.nation, true);
  Arm(*animator, *chest, kind.nation, false);
  Leg(*animator, *hips, kind.nation, true);
  Leg(*animator, *hips, kind.nation, false);
  return root;
}

// A unit box in the uniform; the soldier's detail levels scale and place it by stance.
Object* MakeSoldierLOD(const NationKind& kind) {
  Object* root = Object::Create(kind.soldierLODTemplate);
  root->layer = Physics::BodyLayer;
  Parts::AddModel(*root, UnitCube(), ArmsAssets::SoldierMaterials(kind.nation)[UNIFORM]);
  root->AddComponent<BoxCollider>();
  return root;
}
}  // namespace

void RegisterSoldierModels() {
  for (const NationKind& kind : NationTable::All()) {
    Templates::Register(kind.soldierTemplate, [&kind] { return MakeSoldier(kind); });
    Templates::Register(kind.soldierLODTemplate, [&kind] { return MakeSoldierLOD(kind); });
  }
}
