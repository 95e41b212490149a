/*
 * Registers two templates for each nation: a jointed soldier and a single box for its detail
 * levels. The full soldier is a tree of bare joints, each bound to the Animator, with scaled cubes
 * hung on them as visible body and, for the main parts, as hit boxes. Arm and Leg build both sides
 * from one description, mirrored by Side. Meshes are shared through ArmsAssets, and the nation
 * shows in the materials and the helmet shape.
 */
#include "content/SoldierModels.h"

#include <string>

#include "content/ArmsAssets.h"
#include "content/ArmsParts.h"
#include "content/MeshBuilder.h"
#include "content/NationTable.h"
#include "content/SoldierAnimations.h"
#include "content/SoldierPoses.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace {
using Parts = ArmsParts;
using Skeleton = SoldierSkeleton;
// These values index the list from ArmsAssets::SoldierMaterials, so their order must match the
// order of that list.
enum Look { UNIFORM = 0, HELMET = 1, GEAR = 2, SKIN = 3 };

// At its true size, so that the loose copy thrown off at death is too: a deep flared
// skirt, or a shallow crown on a wide brim.
std::shared_ptr<Mesh> HelmetMesh(const NationKind& kind) {
  // The key depends on the shape alone, so nations with the same kind of helmet share a mesh; its
  // white vertices leave the colour to each nation's material.
  const std::string key = kind.brimmedHelmet ? "HelmetBrimmed" : "HelmetFlared";
  return ArmsAssets::SharedMesh(key, [&kind, key] {
    MeshBuilder mesh;
    if (kind.brimmedHelmet) {
      mesh.AddFrustum(0.38f, 0.40f, 0.36f, 0.38f, 0.02f, 0.f, Color::white);
      // The crown is raised by 0.02, the height of the brim, so that it sits on top of it; the
      // flared helmet does the same with 0.05.
      mesh.AddFrustum(0.24f, 0.26f, 0.16f, 0.18f, 0.09f, 0.f, Color::white, {{0.f, 0.02f, 0.f}});
    } else {
      mesh.AddFrustum(0.31f, 0.33f, 0.26f, 0.28f, 0.05f, 0.f, Color::white);
      mesh.AddFrustum(0.26f, 0.28f, 0.17f, 0.19f, 0.09f, -0.01f, Color::white, {{0.f, 0.05f, 0.f}});
    }
    return mesh.Build(key);
  });
}

// One visible block of the body: a unit cube scaled to its size, which is also its hit box.
Object* Block(Object& bone, std::string_view name, Vector3 center, Vector3 size, NationID nation, Look look,
              bool hitBox = true) {
  Object* block = Parts::Child(bone, name, center);
  // The scale goes on the block and never on the bone, since a scaled bone would stretch every
  // joint and block beneath it.
  block->transform().SetLocalScale(size);
  block->layer = Physics::BodyLayer;
  Parts::AddModel(*block, SoldierCube(), ArmsAssets::SoldierMaterials(nation)[look]);
  // The collider takes its size from the block's scale. Fists, boots, belt and pouches pass false
  // and are only drawn.
  if (hitBox) block->AddComponent<BoxCollider>();
  return block;
}

// Binds the new joint to its HumanBodyBones slot, which is how the clips, written against those
// slots, find it.
Object* Bone(Animator& animator, Object& parent, std::string_view name, HumanBodyBones bone, Vector3 position) {
  Object* joint = Parts::Child(parent, name, position);
  animator.SetBoneTransform(bone, &joint->transform());
  return joint;
}

// Offsets are written for the right side; the left is the same with x negated.
Vector3 Side(Vector3 v, bool right) { return {right ? v.x : -v.x, v.y, v.z}; }

// Each joint sits at the top of its segment. The block is centred half a length below it, filling
// the space down to the next joint, which hangs a full length below, so a changed Skeleton length
// moves block and joint together.
void Arm(Animator& animator, Object& chest, NationID nation, bool right) {
  using HB = HumanBodyBones;
  const std::string prefix = right ? "Right" : "Left";
  Object* upper = Bone(animator, chest, prefix + "UpperArm", right ? HB::RightUpperArm : HB::LeftUpperArm,
                       Side(Skeleton::SHOULDER, right));
  Block(*upper, prefix + "Sleeve_Upper", {0.f, -Skeleton::UPPER_ARM * 0.5f, 0.f}, {0.1f, Skeleton::UPPER_ARM, 0.1f},
        nation, UNIFORM);
  Object* lower = Bone(animator, *upper, prefix + "LowerArm", right ? HB::RightLowerArm : HB::LeftLowerArm,
                       {0.f, -Skeleton::UPPER_ARM, 0.f});
  Block(*lower, prefix + "Sleeve_Lower", {0.f, -Skeleton::LOWER_ARM * 0.5f, 0.f}, {0.09f, Skeleton::LOWER_ARM, 0.09f},
        nation, UNIFORM);
  Object* hand = Bone(animator, *lower, prefix + "Hand", right ? HB::RightHand : HB::LeftHand,
                      {0.f, -Skeleton::LOWER_ARM, 0.f});
  // Held props hang under the right hand's first child, at the grip in the fist.
  if (right) Parts::Child(*hand, "GunHolder", {0.f, -0.05f, 0.f});
  // Created after GunHolder so that the holder remains the hand's first child.
  Block(*hand, prefix + "Fist", {0.f, -0.05f, 0.f}, {0.08f, 0.1f, 0.08f}, nation, SKIN, false);
}

// Built like Arm, from the hip joint down.
void Leg(Animator& animator, Object& hips, NationID nation, bool right) {
  using HB = HumanBodyBones;
  const std::string prefix = right ? "Right" : "Left";
  Object* upper = Bone(animator, hips, prefix + "UpperLeg", right ? HB::RightUpperLeg : HB::LeftUpperLeg,
                       Side(Skeleton::HIP_JOINT, right));
  Block(*upper, prefix + "Thigh", {0.f, -Skeleton::UPPER_LEG * 0.5f, 0.f}, {0.15f, Skeleton::UPPER_LEG, 0.15f}, nation,
        UNIFORM);
  Object* lower = Bone(animator, *upper, prefix + "LowerLeg", right ? HB::RightLowerLeg : HB::LeftLowerLeg,
                       {0.f, -Skeleton::UPPER_LEG, 0.f});
  Block(*lower, prefix + "Shin", {0.f, -Skeleton::LOWER_LEG * 0.5f, 0.f}, {0.12f, Skeleton::LOWER_LEG, 0.12f}, nation,
        UNIFORM);
  Object* foot = Bone(animator, *lower, prefix + "Foot", right ? HB::RightFoot : HB::LeftFoot,
                      {0.f, -Skeleton::LOWER_LEG, 0.f});
  // Pushed 0.05 forward, so a boot 0.25 long reaches from 0.075 behind the ankle to 0.175 ahead of
  // it.
  Block(*foot, prefix + "Boot", {0.f, 0.f, 0.05f}, {0.12f, 0.08f, 0.25f}, nation, GEAR, false);
}

Object* MakeSoldier(const NationKind& kind) {
  using HB = HumanBodyBones;
  const NationID nation = kind.nation;
  Object* root = Object::Create(kind.soldierTemplate);
  auto* animator = root->AddComponent<Animator>();
  Object* hips = Bone(*animator, *root, "Hips", HB::Hips, Skeleton::HIPS);
  Block(*hips, "Pelvis", {0.f, 0.f, 0.f}, {0.34f, 0.18f, 0.2f}, nation, UNIFORM);
  Object* spine = Bone(*animator, *hips, "Spine", HB::Spine, Skeleton::SPINE);
  // A hundredth wider and deeper than the torso block, so it stands out by 0.005 on each side and
  // their faces don't coincide.
  Block(*spine, "Belt", {0.f, 0.02f, 0.f}, {0.41f, 0.06f, 0.23f}, nation, GEAR, false);
  Object* chest = Bone(*animator, *spine, "Chest", HB::Chest, Skeleton::CHEST);
  Block(*chest, "Torso", {0.f, 0.f, 0.f}, {0.4f, 0.42f, 0.22f}, nation, UNIFORM);
  // Spans z from 0.095 to 0.145 while the torso's front is at 0.11: the pouches are sunk in by
  // 0.015 and stick out by 0.035.
  Block(*chest, "Pouches", {0.f, -0.12f, 0.12f}, {0.3f, 0.1f, 0.05f}, nation, GEAR, false);
  Object* neck = Bone(*animator, *chest, "Neck", HB::Neck, Skeleton::NECK);
  Object* head = Bone(*animator, *neck, "HeadBone", HB::Head, Skeleton::HEAD);
  Block(*head, "Head", {0.f, 0.08f, 0.f}, {0.2f, 0.22f, 0.22f}, nation, SKIN);
  // Not made with Block, which would scale it: its mesh is already at true size. It has no
  // collider, so the head's box is the hit box here. The head block ends at 0.19, so the helmet's
  // origin lies 0.04 below its top.
  Object* helmet = Parts::Child(*head, "Helmet", {0.f, 0.15f, 0.f});
  helmet->layer = Physics::BodyLayer;
  Parts::AddModel(*helmet, HelmetMesh(kind), ArmsAssets::SoldierMaterials(nation)[HELMET]);
  Arm(*animator, *chest, nation, true);
  Arm(*animator, *chest, nation, false);
  Leg(*animator, *hips, nation, true);
  Leg(*animator, *hips, nation, false);
  animator->SetController(SoldierAnimations::Controller());
  return root;
}

// A unit box in the uniform; the soldier's detail levels scale and place it by stance.
Object* MakeSoldierLOD(const NationKind& kind) {
  // Layer, mesh and collider all sit on the root, so scaling that one object resizes what is seen
  // and what is hit alike.
  Object* root = Object::Create(kind.soldierLODTemplate);
  root->layer = Physics::BodyLayer;
  Parts::AddModel(*root, SoldierCube(), ArmsAssets::SoldierMaterials(kind.nation)[UNIFORM]);
  root->AddComponent<BoxCollider>();
  return root;
}
}  // namespace

// One mesh serves every body block and the detail box; size comes from the transform and colour
// from the material.
std::shared_ptr<Mesh> SoldierCube() {
  return ArmsAssets::SharedMesh("SoldierCube", [] {
    MeshBuilder mesh;
    mesh.AddBox(Vector3::one, Color::white);
    return mesh.Build("SoldierCube");
  });
}

void RegisterSoldierModels() {
  for (const NationKind& kind : NationTable::All()) {
    // Both lambdas keep a reference to the table's entry and read it whenever a soldier is made,
    // so the entries of NationTable::All must outlive the templates and stay in place.
    Templates::Register(kind.soldierTemplate, [&kind] { return MakeSoldier(kind); });
    Templates::Register(kind.soldierLODTemplate, [&kind] { return MakeSoldierLOD(kind); });
  }
}
