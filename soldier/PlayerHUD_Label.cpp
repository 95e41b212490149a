// The floating name label over another player's soldier, on its slow tick: shown while the
// soldier is exposed, named up close, turned to the camera and coloured by team. A soldier
// near the camera is exposed by that alone.
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "soldier/HudRules.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"

void PlayerHUD::HideNameLabel() {
  CanvasGroup* label = playerLabel.get();
  if (!label) return;
  label->alpha = 0.f;
  if (Transform* holder = label->transform().parent()) holder->gameObject().SetActive(false);
}

void PlayerHUD::SlowUpdate() {
  PlayerControl* player = playerControl.get();
  const PlayerControl* local = PlayerControl::Local;
  if (!player || player == local) return;
  if (local) {
    const bool mate = player->team == local->team;
    // A team mate's copy whose distance was never measured is not near.
    if (player->localCamDist < HudRules::LABEL_EXPOSE_DISTANCE && (!mate || player->localCamDist != 0.f))
      player->exposeTimer = 1.f;
  }
  if (player->Health() <= 0) {
    player->exposeTimer = -1.f;
    HideNameLabel();
    return;
  }
  CanvasGroup* label = playerLabel.get();
  Transform* holder = label ? label->transform().parent() : nullptr;
  if (player->exposeTimer < 0.f || !holder) {
    HideNameLabel();
    return;
  }
  const PlayerHUD* localHud = local ? local->GetPlayerHud() : nullptr;
  label->alpha = (localHud ? localHud->hudOpacity : 1.f) * HudRules::LABEL_ALPHA;
  if (Text* name = playerLabelName.get()) {
    if (name->text != player->_playerID) name->text = player->_playerID;
    name->gameObject().SetActive(player->localCamDist < HudRules::LABEL_NAME_DISTANCE);
  }
  const GameManager* match = GameManager::Instance;
  if (const Camera* camera = match ? match->activeCamera.get() : nullptr)
    holder->SetRotation(Quaternion::Euler(0.f, camera->transform().eulerAngles().y, 0.f));
  if (match) SetLabelColor(player->team == "Blue" ? match->blueColor : match->redColor);
  const float scale =
      player->localCamDist < HudRules::LABEL_FAR_DISTANCE ? HudRules::LABEL_NEAR_SCALE : HudRules::LABEL_FAR_SCALE;
  if (holder->localScale() != Vector3::one * scale) holder->SetLocalScale(Vector3::one * scale);

  bool shown = true;
  if (player->IsInVehicle()) {
    const bool localSeated = local && local->IsInVehicle();
    shown = localSeated ? local->GetVehicleView() == VehicleView::far : player->myClass == ClassRole::tanker;
  }
  holder->gameObject().SetActive(shown);
}
