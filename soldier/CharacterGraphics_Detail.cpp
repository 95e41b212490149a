// The soldier model's detail levels: the full model near the camera, the nation's box
// farther, a plain box far away.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "match/GameManager.h"
#include "soldier/CharacterGraphics.h"

namespace {
// A narrow view (a scope or a zoom) looks farther ahead.
constexpr float ZOOMED_FOV = 50.f;
constexpr float ZOOMED_AHEAD = 45.f;
constexpr float AHEAD = 25.f;
// Per step of the graphics level.
constexpr float FULL_MODEL_RANGE = 50.f;
constexpr float BOX_RANGE = 200.f;
// The last pose of the fall backwards.
constexpr float DEATH_POSE_TIME = 2.f;
}  // namespace

Vector3 CharacterGraphics::LODReferencePoint(Vector3 cameraPosition, Vector3 cameraForward, float fieldOfView) {
  return cameraPosition + cameraForward * (fieldOfView < ZOOMED_FOV ? ZOOMED_AHEAD : AHEAD);
}

int CharacterGraphics::LODLevel(float distance, int graphicsLevel) {
  const float c = static_cast<float>(std::clamp(graphicsLevel, 1, 3));
  if (distance > BOX_RANGE * c) return 2;
  if (distance > FULL_MODEL_RANGE * c) return 1;
  return 0;
}

CharacterGraphics::BoxPose CharacterGraphics::LODBoxPose(int stance) {
  switch (stance) {
    case 1: return {{0.f, 0.75f, 0.f}, {0.f, 0.f, 0.f}, {0.5f, 1.5f, 0.5f}};
    case 2: return {{0.f, 0.25f, 0.f}, {90.f, 0.f, 0.f}, {0.5f, 2.f, 0.5f}};
    default: return {{0.f, 1.f, 0.f}, {0.f, 0.f, 0.f}, {0.5f, 2.f, 0.5f}};
  }
}

void CharacterGraphics::CheckLOD() {
  // The dedicated server draws nothing: its soldiers keep their full model, so the hits it
  // decides meet the real hit boxes rather than the boxes of a camera nobody looks through.
  if (OwnerDead() || Application::isDedicatedServer()) return;
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  if (!camera) return;
  const Transform& view = camera->transform();
  const Vector3 ahead = LODReferencePoint(view.position(), view.forward(), camera->fieldOfView);
  SetLOD(LODLevel(Vector3::Distance(transform().position(), ahead), graphicsAmount));
}

void CharacterGraphics::SetLOD(int level) {
  if (!characterObject || !LOD1 || !LOD2) return;
  LOD2->SetActive(level == 2);
  LOD1->SetActive(level == 1);
  characterObject->SetActive(level == 0);
  if (level == 0 && OwnerDead() && IsAnimInitialized())
    characterAnimator->PlayInFixedTime("Death_Back", 0, DEATH_POSE_TIME);
  const BoxPose pose = LODBoxPose(OwnerStance());
  for (Object* box : {LOD1.get(), LOD2.get()}) {
    box->transform().SetLocalPosition(pose.position);
    box->transform().SetLocalEulerAngles(pose.angles);
    box->transform().SetLocalScale(pose.scale);
  }
}
