// The loose helmet: a copy of the model's helmet that flies off the head at death and is
// put back 8 s later.
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "soldier/CharacterGraphics.h"

namespace {
constexpr float HELMET_RETURN = 8.f;
}  // namespace

// The finished copy waits inactive under the soldier, and DropHelmet reads that inactive state as
// "helmet on the head".
void CharacterGraphics::MakeLooseHelmet(Renderer& helmetPart) {
  // Half the bots keep their helmet on.
  if (npcControl && Random::RangeInclusive(0, 1) == 1) return;
  if (helmet) Object::Destroy(&helmet->gameObject());
  helmet = nullptr;
  originalHelmet = &helmetPart.gameObject();
  std::shared_ptr<Mesh> mesh;
  // A skinned helmet carries its mesh itself, a plain one leaves it to the MeshFilter beside it.
  // With neither, `helmet` stays null and DropHelmet does nothing.
  if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(&helmetPart))
    mesh = skinned->sharedMesh();
  else if (const auto* filter = helmetPart.gameObject().GetComponent<MeshFilter>())
    mesh = filter->sharedMesh();
  if (!mesh) return;
  Object* copy = Object::Create("_Helmet_" + gameObject().name);
  copy->layer = Physics::ItemLayer;
  copy->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  copy->AddComponent<MeshRenderer>()->SetSharedMaterial(helmetPart.sharedMaterial());
  auto* shape = copy->AddComponent<MeshCollider>();
  shape->SetConvex(true);
  shape->SetMesh({mesh->vertices(), mesh->triangles(), {}});
  helmet = copy->AddComponent<Rigidbody>();
  copy->transform().SetParent(&transform(), false);
  copy->SetActive(false);
}

// One method does both halves, and the copy's active flag picks which: inactive means throw it,
// active means put it back and show the model's own helmet again.
void CharacterGraphics::DropHelmet() {
  Rigidbody* body = helmet.get();
  if (!body || !originalHelmet || !headBone) return;
  Object& copy = body->gameObject();
  if (copy.activeSelf()) {
    copy.transform().SetParent(&transform(), false);
    copy.SetActive(false);
    originalHelmet->SetActive(true);
    return;
  }
  // A seated soldier keeps its helmet.
  if (transform().parent()) return;
  // Detached first, so that the flight no longer follows the soldier, then placed on the head bone
  // before it is shown.
  copy.transform().SetParent(nullptr);
  copy.transform().SetPositionAndRotation(headBone->position(), headBone->rotation());
  copy.SetActive(true);
  originalHelmet->SetActive(false);
  const Vector3 velocity = OwnerVelocity();
  body->SetVelocity(velocity);
  const float spin = static_cast<float>(Random::RangeInclusive(180, 359));
  // The spin follows the direction of travel in the soldier's own frame. A soldier standing still
  // has z = 0 and counts as moving forward.
  const bool backward = transform().InverseTransformDirection(velocity).z < 0.f;
  body->AddTorque(copy.transform().right() * (backward ? -spin : spin), ForceMode::Impulse);
  body->AddRelativeForce(Vector3(0.f, static_cast<float>(Random::RangeInclusive(2, 3)),
                                 static_cast<float>(Random::RangeInclusive(-2, 1))),
                         ForceMode::Impulse);
  // The timer calls this same method, which then finds the copy active and takes the put-back
  // branch.
  Invoke("DropHelmet", [this] { DropHelmet(); }, HELMET_RETURN);
}

// A thrown helmet has no parent, so it would outlive the soldier if it were not destroyed here.
void CharacterGraphics::OnDestroy() {
  if (helmet) Object::Destroy(&helmet->gameObject());
}
