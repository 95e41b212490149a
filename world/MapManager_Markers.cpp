// The map's frame update: the shared pulse, the capture rule once a second, the flag and team
// base markers over their objects, and the outline's fade.
#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "match/GameManager.h"
#include "match/Minimap.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "world/FlagUI.h"
#include "world/MapManager.h"
#include "world/MarkerRules.h"

namespace {
constexpr float CAPTURE_PERIOD = 1.f;

// The depth in z is dropped, since a marker only needs its place on the screen.
void Place(RectTransform& rect, Vector3 screen) { rect.SetAnchoredPosition(Vector2(screen.x, screen.y)); }
void Scale(Transform& transform, float scale) { transform.SetLocalScale(Vector3::one * scale); }
// The minimap's flag marker shows what the flag's button shows.
void CopyFlagLook(const FlagUI& button, FlagUI& onMap) {
  // Each pair is tested on its own, so a marker that lacks one part still gets the others.
  if (onMap.fill && button.fill) {
    onMap.fill->color = button.fill->color;
    onMap.fill->SetFillAmount(button.fill->fillAmount());
  }
  if (onMap.mainCol && button.mainCol) onMap.mainCol->color = button.mainCol->color;
  if (onMap._name && button._name) onMap._name->text = button._name->text;
}
bool Aiming(const PlayerControl& local) {
  const PlayerCombat* combat = local.GetPlayerCombat();
  return combat && combat->aiming;
}
}  // namespace

void MapManager::Update() {
  // The pulse is set before the markers are updated, because UpdateFlagButtons reads it for the
  // fill colour, and all flags blink together.
  pingPong = MarkerRules::PingPong(Time::time);
  oneSecCooldown -= Time::deltaTime;
  if (oneSecCooldown < 0.f) {
    // The timer restarts at a full period and the overshoot is dropped, so FillFlags runs at most
    // once a frame. With frames of 0.3 seconds it goes 1.0, 0.7, 0.4, 0.1, -0.2 and fires on the
    // fourth frame. A three-second hitch still gives a single capture step.
    oneSecCooldown = CAPTURE_PERIOD;
    FillFlags();
  }
  // The markers stand on the player's screen, which a dedicated server has not.
  if (Application::isDedicatedServer()) return;
  UpdateNationButtons();
  UpdateFlagButtons();
  FadeOutline();
}

// A point behind the camera still projects to some screen position, so the angle to the view
// direction goes along for ParkOffView to judge by. Without an active camera the result is zero,
// and the markers gather at that point.
Vector3 MapManager::WorldToScreenPoint(Vector3 point) const {
  const Camera* camera = GetActiveCamera();
  if (!camera) return Vector3::zero;
  const Transform& view = camera->transform();
  const float angle = Vector3::Angle(view.forward(), point - view.position());
  return MarkerRules::ParkOffView(camera->WorldToScreenPoint(point), angle, Screen::height);
}

void MapManager::UpdateNationButtons() {
  const GameManager* match = GameManager::Instance;
  if (!match) return;
  const Camera* camera = GetActiveCamera();
  const PlayerControl* local = PlayerControl::Local;
  const float uiScale = MarkerRules::UiScale(Screen::height);
  for (const NationUI& button : nations) {
    // Each button stands over its own nation's base, whatever order the map lists them in.
    const auto index = static_cast<size_t>(button.nationID);
    RectTransform* rect = button.rect.get();
    const Transform* base = index < spawnPoints.size() ? spawnPoints[index].get() : nullptr;
    if (!rect || !base) continue;
    Place(*rect, WorldToScreenPoint(base->position()));
    if (!camera || !local) continue;
    if (local->ready) {
      // A ready player sees no base buttons. They are scaled to nothing and stay active, so the
      // next pass can bring them back simply by setting the scale.
      Scale(rect->transform(), 0.f);
      continue;
    }
    // Own holds when both sides agree: the GER button for a RED_BASE player, or the other button
    // for anyone else. A lobby player also falls in the second case, and PressNationButton turns
    // that press away.
    const bool own = (button.nationID == NationID::GER) == (local->team == RED_BASE);
    const MarkerRules::Look look = MarkerRules::BaseLook(uiScale, own, local->GetSpawnPos() == Vector3::zero);
    if (Button* press = button.button.get()) press->interactable = own;
    if (CanvasGroup* group = button.canvasGroup.get()) group->alpha = look.alpha;
    Scale(rect->transform(), look.scale);

    RectTransform* badge = button.tankRect.get();
    if (!badge) continue;
    // The vehicle badge goes with a fully opaque button only, so the count isn't fetched for a
    // faded one.
    const bool showBadge = look.alpha >= 1.f;
    badge->gameObject().SetActive(showBadge);
    if (!showBadge) continue;
    if (Text* count = button.tankCount.get()) count->text = NumberText::Int(match->RemainingVehicleCount(button.nationID));
    // The button was placed earlier in this pass, so its x is current. It decides, together with
    // the screen width, where the badge, the count and the connecting line go.
    const MarkerRules::Badge beside = MarkerRules::BadgeBeside(rect->anchoredPosition().x, Screen::width);
    badge->SetAnchoredPosition(beside.badge);
    if (RectTransform* count = button.tankCountRect.get()) count->SetAnchoredPosition(beside.count);
    if (RectTransform* line = button.tankLine.get())
      line->transform().SetLocalEulerAngles(Vector3(0.f, 0.f, beside.lineAngle));
  }
}

void MapManager::UpdateFlagButtons() {
  const GameManager* match = GameManager::Instance;
  if (!match) return;
  const Camera* camera = GetActiveCamera();
  const PlayerControl* local = PlayerControl::Local;
  const float uiScale = MarkerRules::UiScale(Screen::height);
  // Button k belongs to flag k, and the shorter list ends the loop.
  for (size_t k = 0; k < flagsUI.size() && k < flags.size(); ++k) {
    FlagUI* marker = flagsUI[k].get();
    const Object* object = flags[k].flagTransform.get();
    if (!marker || !object) continue;
    const Vector3 at = object->transform().position();
    const float fill = flags[k].flagFill;
    if (RectTransform* rect = marker->_rect.get()) Place(*rect, WorldToScreenPoint(at));

    if (camera && local) {
      CanvasGroup* group = marker->canvasGroup.get();
      // While the player aims, only the opacity changes. The scale keeps its last value until
      // aiming ends and FlagLook sets both again.
      if (Aiming(*local)) {
        if (group) group->alpha = MarkerRules::AIMING_ALPHA;
      } else {
        const float distance = Vector3::Distance(camera->transform().position(), at);
        const MarkerRules::Look look =
            MarkerRules::FlagLook(uiScale, distance, local->ready, local->GetSpawnPos() == Vector3::zero);
        if (group) group->alpha = look.alpha;
        Scale(marker->transform(), look.scale);
      }
    }
    if (Image* image = marker->fill.get()) {
      // The fill is signed and the image shows its size only: a fill of -0.5 moves the image
      // toward 0.5. It moves by at most FILL_SPEED times the frame time, which smooths the jumps
      // from the once-a-second capture step.
      image->SetFillAmount(Mathf::MoveTowards(image->fillAmount(), std::abs(fill), MarkerRules::FILL_SPEED * Time::deltaTime));
      image->color =
          MarkerRules::FillColor(image->color, fill, match->redColor, match->blueColor, pingPong, Time::deltaTime);
    }
    if (Image* holder = marker->mainCol.get())
      holder->color = MarkerRules::HolderColor(fill, match->redColor, match->blueColor);
    // The copy comes last so that the minimap gets this frame's fill and colours instead of the
    // previous ones. The minimap may hold fewer markers than there are flags, hence the check on
    // k.
    if (const Minimap* minimap = match->minimap.get(); minimap && k < minimap->mapFlags.size())
      if (FlagUI* onMap = minimap->mapFlags[k].get()) CopyFlagLook(*marker, *onMap);
  }
}
