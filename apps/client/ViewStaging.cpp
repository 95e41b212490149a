/*
 * Finds the terrain's height under a point with a ray, and places the match's scene camera while
 * keeping the game library's record of its pose in step.
 */
#include "apps/client/ViewStaging.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"

std::optional<Vector3> GroundUnder(Vector3 point) {
  RaycastHit hit;
  // Starts 1000 above the point, so a point somewhat below the surface still finds it; the mask
  // lets the ray pass all layers but the terrain's.
  if (!Physics::Raycast(point + Vector3::up * 1000.f, Vector3::down, hit, Mathf::Infinity, 1u << Physics::TerrainLayer))
    return std::nullopt;
  return hit.point;
}

void StandSceneCamera(Vector3 eye, Vector3 target, std::optional<float> fieldOfView) {
  GameManager* match = GameManager::Instance;
  Camera* camera = match ? match->sceneCamera.get() : nullptr;
  if (!camera) return;
  if (fieldOfView) camera->fieldOfView = *fieldOfView;
  camera->transform().SetPosition(eye);
  camera->transform().LookAt(target);
  if (GameLibrary* library = GameLibrary::Instance) {
    // The angles and field of view are read back from the camera, so they hold even when no field
    // of view was given.
    library->sceneCamPos = eye;
    library->sceneCamRot = camera->transform().eulerAngles();
    library->sceneCamFov = camera->fieldOfView;
  }
}
