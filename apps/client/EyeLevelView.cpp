#include "apps/client/EyeLevelView.h"

#include "apps/client/ViewStaging.h"
#include "content/GameLaunch.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"

namespace {
thread_local bool cameraStands = false;

// The ground under a point, at eye height; the point itself when the ray finds no ground.
Vector3 EyeOver(Vector3 point) {
  const std::optional<Vector3> ground = GroundUnder(point);
  return ground ? *ground + Vector3::up * EyeLevelView::EYE_HEIGHT : point;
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
    StandSceneCamera(EyeOver(view.from), EyeOver(view.toward));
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
