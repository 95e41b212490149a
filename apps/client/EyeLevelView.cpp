#include "apps/client/EyeLevelView.h"

#include "content/GameLaunch.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"

namespace {
thread_local bool cameraStands = false;

// The ground under a point, at eye height; the point itself when the ray finds no ground.
Vector3 EyeOver(Vector3 point) {
  RaycastHit hit;
  if (!Physics::Raycast(point + Vector3::up * 1000.f, Vector3::down, hit, Mathf::Infinity, 1u << Physics::TerrainLayer))
    return point;
  return hit.point + Vector3::up * EyeLevelView::EYE_HEIGHT;
}

// Lives across the scene loads of the launch; goes once the camera stands.
class EyeLevelDirector : public Component {
 public:
  EyeLevelView view;

  void Start() override { StartRoutine(Direct()); }

 private:
  Routine Direct() {
    co_await WaitUntil([] { return GameManager::Instance && GameManager::Instance->setupMatch; });
    GameManager::Instance->SetWeatherOverride(view.weatherPreset);
    co_await WaitUntil([] { return PlayerControl::Local && PlayerControl::Local->doneLoadingMap; });
    if (GameManager* match = GameManager::Instance)
      if (Camera* camera = match->sceneCamera.get()) {
        const Vector3 eye = EyeOver(view.from);
        camera->transform().SetPosition(eye);
        camera->transform().LookAt(EyeOver(view.toward));
        // The soldier out of play watches from the scene camera's home pose: this one.
        if (GameLibrary* library = GameLibrary::Instance) {
          library->sceneCamPos = eye;
          library->sceneCamRot = camera->transform().eulerAngles();
          library->sceneCamFov = camera->fieldOfView;
        }
      }
    cameraStands = true;
    Object::Destroy(&gameObject());
  }
};
}  // namespace

bool EyeLevelView::Standing() { return cameraStands; }

void EyeLevelView::Start() const {
  cameraStands = false;
  Object* director = Object::Create("EyeLevelView");
  Object::DontDestroyOnLoad(director);
  director->AddComponent<EyeLevelDirector>()->view = *this;
  GameLaunch{std::nullopt, std::string("Durareze")}.Start();
}
