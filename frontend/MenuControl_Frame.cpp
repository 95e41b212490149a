// The menu's frame: the dedicated server's watchdog, the connecting overlay, the panel fades,
// the camera rig, the backdrop's flare, the connecting banner, the server list's refresh, the
// ban-mark reset key and the HUD layout editor's drag, in that order.
#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuPanelRules.h"
#include "match/CustomNetworkManager.h"

namespace {
constexpr float kFadeSpeed = 5.f;

struct RigPose {
  Vector3 position;
  Vector3 angles;
  // Of the real frame time.
  float speed;
};
constexpr RigPose kCloseRig{{4.5f, 1.f, 4.f}, {-3.f, -130.f, 0.f}, 1.f};
constexpr RigPose kWideRig{{10.f, 0.4f, 7.f}, {-3.f, -118.f, 0.f}, 0.5f};
}  // namespace

void MenuControl::Update() {
  const float dt = Time::unscaledDeltaTime;
  if (Application::isDedicatedServer()) {
    linuxIdleTimer += dt;
    if (linuxIdleTimer > LINUX_IDLE_LIMIT) {
      linuxIdleTimer = 0.f;
      Log::Warning("[MenuControl][linux] server seems stuck, restarting..");
      if (CustomNetworkManager* manager = CustomNetworkManager::Instance()) manager->StopHost();
      SceneManager::LoadScene(0);
      return;
    }
  }
  UpdateConnecting();
  if (Input::GetKeyDown(KeyCode::Escape)) currentMenu = MAIN_PANEL;
  FadePanels();
  MoveCameraRig();
  UpdateLensFlare();
  UpdateLoadingBanner();
  RefreshServerList();
  if (currentMenu == HACKER_RESET_PANEL && Input::GetKey(KeyCode::H) && GameSettings::ImHakar.Stored()) {
    GameSettings::ImHakar.Delete();
    Log::Info("[MenuControl] hacker tag resetted.");
    SceneManager::LoadScene(0);
  }
  DragHudButton();
}

void MenuControl::UpdateConnecting() {
  const CustomNetworkManager* manager = CustomNetworkManager::Instance();
  Object* overlay = loadingPanel.get();
  if (!manager || !overlay) return;
  if (!manager->isNetworkActive()) {
    overlay->SetActive(false);
  } else if (!overlay->activeSelf()) {
    overlay->SetActive(true);
    const auto& symbols = MenuPanelRules::LoadingSymbols();
    chosenLoadingSymb = std::string(symbols[static_cast<size_t>(Random::Range(0, static_cast<int>(symbols.size())))]);
  }
}

void MenuControl::FadePanels() {
  const CanvasGroup* current =
      currentMenu >= 0 && currentMenu < static_cast<int>(menus.size()) ? menus[static_cast<size_t>(currentMenu)].get()
                                                                        : nullptr;
  const float step = kFadeSpeed * Time::unscaledDeltaTime;
  for (const Ref<CanvasGroup>& ref : menus) {
    CanvasGroup* group = ref.get();
    if (!group) continue;
    Object& panel = group->gameObject();
    if (current && panel.name == current->gameObject().name) {
      group->alpha = std::min(1.f, group->alpha + step);
      panel.SetActive(true);
      group->interactable = true;
      group->blocksRaycasts = true;
    } else {
      group->alpha = std::max(0.f, group->alpha - step);
      if (group->alpha > 0.f) continue;
      panel.SetActive(false);
      group->interactable = false;
      group->blocksRaycasts = false;
    }
  }
}

void MenuControl::MoveCameraRig() {
  Transform* rig = cam ? cam->transform().parent() : nullptr;
  if (!rig) return;
  const RigPose& pose = currentMenu == CLOSE_CAMERA_PANEL ? kCloseRig : kWideRig;
  const float t = std::min(1.f, pose.speed * Time::unscaledDeltaTime);
  rig->SetLocalPosition(Vector3::Lerp(rig->localPosition(), pose.position, t));
  rig->SetLocalRotation(Quaternion::Lerp(rig->localRotation(), Quaternion::Euler(pose.angles), t));
}

void MenuControl::UpdateLoadingBanner() {
  const MenuPanelRules::Banner banner =
      MenuPanelRules::StepConnectingBanner(loadingLoopTimer, Time::unscaledDeltaTime, chosenLoadingSymb);
  loadingLoopTimer = banner.timer;
  if (Text* text = loadingText.get()) text->text = banner.text;
}
