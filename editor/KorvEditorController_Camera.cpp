// The editor's fly camera and its screen projection.
#include "editor/EditorRules.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "engine/render/Camera.h"
#include "match/LoadingUI.h"
#include "world/MapManager.h"

namespace {
// Degrees of turn per pixel a finger moves on the right half of a phone's screen.
constexpr float TOUCH_TURN = 0.2f;
}  // namespace

void KorvEditorController::FlyCamera() {
  Camera* camera = cam.get();
  if (!camera) return;
  const bool loading = LoadingUI::Instance && LoadingUI::Instance->IsShowing();
  if ((exitPanel && exitPanel->activeSelf()) || (logicObjectPanel && logicObjectPanel->activeSelf()) || loading)
    return;
  const float h = VirtualInput::GetAxis("Horizontal");
  const float v = VirtualInput::GetAxis("Vertical");
  speedOverTime = EditorRules::FlySpeed(speedOverTime, h, v, Time::deltaTime);
  // A step per frame, as the editor has always flown.
  if (!SelectedObject()) camera->transform().Translate(Vector3(h * speedOverTime, 0.f, v * speedOverTime));

  if (Application::isMobilePlatform()) {
    for (const Touch& touch : Input::touches()) {
      if (touch.position.x <= static_cast<float>(Screen::width / 2)) continue;
      camRot.x += TOUCH_TURN * touch.deltaPosition.x;
      camRot.y -= TOUCH_TURN * touch.deltaPosition.y;
    }
  } else {
    camRot.x += Input::GetAxis("Mouse X");
    camRot.y -= Input::GetAxis("Mouse Y");
  }
  camera->transform().SetRotation(Quaternion::Euler(camRot.y, camRot.x, 0.f));
}

Vector3 KorvEditorController::WorldToScreenPoint(Vector3 point) const {
  // Inside the editor the map's active camera is this one, so its markers and the world's
  // stand by the same rule.
  return MapManager::Instance ? MapManager::Instance->WorldToScreenPoint(point) : Vector3::zero;
}
