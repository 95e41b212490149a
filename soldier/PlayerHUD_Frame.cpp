// The local player's HUD each frame: the touch control sets, ammunition and health, the
// vignette and suppression, the hit marks, the vehicle gun's aim mark and the crosshair.
#include <algorithm>

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/ScoreBoard.h"
#include "soldier/Gadget.h"
#include "soldier/HudRules.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/Weapon.h"

namespace {
// The ceiling of the vehicle health number, so the readout never needs more than three digits.
constexpr int MAX_VEHICLE_HEALTH_SHOWN = 999;
// The three icon constants are places in the library's otherVectors, so they must move with the
// order of that list.
constexpr size_t CANNON_AMMO_ICON = 3;
constexpr size_t MACHINE_GUN_AMMO_ICON = 4;
constexpr size_t NO_WEAPON_ICON = 6;

// Touch follows the active flag and not the alpha. A group at opacity 0 that is still active
// therefore keeps taking touches, and an inactive one lets them through to whatever lies beneath.
void SetGroup(CanvasGroup* group, float alpha, bool active) {
  if (!group) return;
  group->alpha = alpha;
  group->interactable = active;
  group->blocksRaycasts = active;
}

// Switches the element's whole object on or off, not just its picture. An element that was not
// found at set-up is passed over.
template <class T>
void Show(const Ref<T>& element, bool shown) {
  if (T* part = element.get()) part->gameObject().SetActive(shown);
}

// The fill goes to the Image on the button's own object, which serves as its reload gauge: 0 just
// after a shot, 1 when ready.
void SetFill(const Button* button, float fill) {
  if (!button) return;
  if (auto* image = button->gameObject().GetComponent<Image>()) image->SetFillAmount(fill);
}

// Falls at a steady rate and stops exactly at 0, so it can run every frame on a mark that is
// already gone.
void FadeAlpha(Image* image, float perSecond) {
  if (image) image->color.a = Mathf::MoveTowards(image->color.a, 0.f, perSecond * Time::deltaTime);
}

// Null past the end of the list. A negative model number cast to size_t becomes huge, so the same
// test catches it.
std::shared_ptr<Sprite> IconAt(const GameLibrary::Icons& icons, size_t index) {
  return index < icons.size() ? icons[index] : nullptr;
}

// The item's type is tested before its gadget pointer is used, so only an item held as a gadget
// can count as a launcher.
bool IsLauncher(const InventoryItem* item) {
  const Gadget* gadget = item && item->type == InventoryType::gadget ? item->gadget.get() : nullptr;
  return gadget && (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust);
}

// The seat gun of the local player's place in the vehicle, when it has a weapon pivot.
const VehicleControl::VehicleWeapon* SeatGun(const VehicleControl* vehicle) {
  // Each link of the chain may be missing, and any gap means no gun. The result points into the
  // seat itself, so use it within the frame and don't store it.
  const VehicleControl::VehicleLocalPlayer* place = vehicle ? vehicle->VehLocalPlayer() : nullptr;
  if (!place || !place->seat || !place->seat->weapon.weaponTransform) return nullptr;
  return &place->seat->weapon;
}
}  // namespace

// Null stands both for a player without combat and for empty hands; the callers treat the two
// alike.
const InventoryItem* PlayerHUD::HeldItem() const {
  PlayerCombat* combat = playerControl ? playerControl->GetPlayerCombat() : nullptr;
  return combat ? combat->GetCurrLocalInventory() : nullptr;
}

// Looked up again by id on each call, so no pointer to a vehicle outlives the frame. Null is a
// normal answer on foot.
VehicleControl* PlayerHUD::SeatedVehicle() const {
  const PlayerControl* player = playerControl.get();
  const PlayerVehicle* seat = player ? player->GetPlayerVehicle() : nullptr;
  return seat && seat->IsInVehicle() ? VehiclesManager::GetVehicle(seat->currentVehicleId) : nullptr;
}

// The guard here covers the whole frame: the Update helpers below dereference playerControl
// without testing it again. UpdateHealth must run before UpdateVignette, which reads the fill the
// health bar has just been given.
void PlayerHUD::UpdateHUD() {
  PlayerControl* player = playerControl.get();
  if (!player || player != PlayerControl::Local) return;
  const GameManager* match = GameManager::Instance;
  // The score board or the match result covers the screen; either one hides the controls and the
  // crosshair.
  const bool overlay = match && ((match->scoreBoard && match->scoreBoard->showScores) || match->showResult);
  // Real time, so a changed time scale neither stretches nor shortens the wait. The value keeps
  // sinking below zero, which simply means the field is open.
  chatCoolDown -= Time::unscaledDeltaTime;
  if (InputField* field = chatInput.get()) {
    field->interactable = chatCoolDown < 0.f;
    isTyping = field->isFocused();
  }
  const VehicleControl* vehicle = SeatedVehicle();
  UpdateControlSets(overlay);
  UpdateAmmunition(vehicle);
  UpdateHealth(vehicle);
  UpdateVignette();
  UpdateHitMarks();
  UpdateVehicleAim(vehicle);
  UpdateCrosshair(overlay);
}

// Picks one control set from the player's state. On foot and seated exclude each other, and while
// a seat change is under way on foot both are off, so no half-finished change can be steered.
void PlayerHUD::UpdateControlSets(bool overlay) {
  if (!hudControls) return;
  const PlayerControl& player = *playerControl;
  const bool shown = !overlay && player.ready;
  const bool inVehicle = player.IsInVehicle();
  const bool seating = player.GetPlayerVehicle() && player.GetPlayerVehicle()->IsBusyWithVehicle();
  const bool onFoot = shown && !inVehicle && !seating;
  const bool seated = shown && inVehicle;
  // The scope frame ignores the stored opacities: it is fully there or not at all.
  const bool scope = seated && player.GetVehicleView() == VehicleView::scope;
  SetGroup(hudControls.get(), shown ? hudOpacity : 0.f, shown);
  SetGroup(hudPlayer.get(), onFoot ? hudControlsOpacity : 0.f, onFoot);
  SetGroup(hudTank.get(), seated ? hudControlsOpacity : 0.f, seated);
  SetGroup(vehicleScopeCanvas.get(), scope ? 1.f : 0.f, scope);

  const VehicleControl* vehicle = SeatedVehicle();
  const VehicleControl::VehicleWeapon* gun = SeatGun(vehicle);
  const bool onCannon = gun && gun->isCannon;
  Show(vehicleScopeImage, onCannon);
  // On foot the joystick always comes back, since a seat without a cannon may have switched it
  // off. The vehicle buttons keep their last state here, because they are set again on the next
  // frame in a seat.
  if (!inVehicle) {
    Show(joystickCanvas, true);
    return;
  }
  // In a vehicle the joystick and the repair button belong to the cannon's seat alone, while the
  // aim and shoot buttons go with any gun.
  Show(joystickCanvas, onCannon);
  for (const Ref<Button>* button : {&vehAimButton, &vehShootButton, &vehShootLButton}) Show(*button, gun != nullptr);
  Show(vehRepairButton, onCannon);
}

// Writes the ammunition text, the icon and the shoot button's gauge, first for a seat, then for
// the item in hand. Each element may be missing without stopping the others.
void PlayerHUD::UpdateAmmunition(const VehicleControl* vehicle) {
  const PlayerControl& player = *playerControl;
  const GameLibrary* library = GameLibrary::Instance;
  Text* text = ammoStats.get();
  Image* icon = ammoStatIcon.get();
  // A missing picture leaves the previous icon in place instead of blanking it.
  const auto setIcon = [&](std::shared_ptr<Sprite> sprite) {
    if (icon && sprite) icon->sprite = std::move(sprite);
  };
  // The player's state decides, not the vehicle pointer. If the vehicle cannot be found, SeatGun
  // gives null and the seat reads as one without a gun.
  if (player.IsInVehicle()) {
    if (const VehicleControl::VehicleWeapon* gun = SeatGun(vehicle)) {
      if (text) text->text = HudRules::VEHICLE_GUN_AMMO;
      if (library) setIcon(IconAt(library->otherVectors, gun->isCannon ? CANNON_AMMO_ICON : MACHINE_GUN_AMMO_ICON));
      // A seat gun's fireRate is a duration: with fireTimer 0.5 and fireRate 2 the gauge stands at
      // 0.75. A rate of zero would divide by zero, so it counts as ready.
      SetFill(vehShootButton.get(), gun->fireRate != 0.f ? 1.f - gun->fireTimer / gun->fireRate : 1.f);
    } else {
      if (text) text->text = HudRules::SEAT_WITHOUT_GUN_AMMO;
      if (library) setIcon(IconAt(library->otherVectors, NO_WEAPON_ICON));
      SetFill(vehShootButton.get(), 1.f);
    }
    return;
  }
  const InventoryItem* held = HeldItem();
  const Weapon* weapon = held && held->type == InventoryType::weapon ? held->weapon.get() : nullptr;
  const Gadget* gadget = held && held->type == InventoryType::gadget ? held->gadget.get() : nullptr;
  // Only this model shows the fire mode button; for gadgets and empty hands it is switched off
  // too.
  Show(fireModeButton, weapon && weapon->model == WeaponModel::BAR1918A2);
  if (weapon) {
    if (text)
      text->text = HudRules::AmmoText(HudRules::ShownRounds(weapon->model, weapon->ammo),
                                      HudRules::ShownRounds(weapon->model, weapon->mag));
    // Here fireRate multiplies, as shots a second, unlike the seat gun's. A cooldown of 0.05 at
    // rate 10 gives a gauge of 0.5.
    SetFill(shootButton.get(), 1.f - weapon->fireCoolDown * static_cast<float>(weapon->fireRate));
    if (library) setIcon(IconAt(library->weaponVector, static_cast<size_t>(weapon->model)));
    // The modes fill the picture in thirds: mode 0 gives 1/3, mode 1 gives 2/3 and mode 2 a full
    // picture.
    if (Image* fill = fireModeFill.get(); fill && weapon->model == WeaponModel::BAR1918A2)
      fill->SetFillAmount((static_cast<float>(weapon->fireMode) + 1.f) / 3.f);
  } else if (gadget) {
    if (text) text->text = HudRules::AmmoText(gadget->ammo, gadget->mag);
    SetFill(shootButton.get(), 1.f - gadget->fireCoolDown * static_cast<float>(gadget->fireRate));
    if (library) setIcon(IconAt(library->gadgetVector, static_cast<size_t>(gadget->model)));
  } else {
    // Empty hands show the picture of having no weapon, as a seat without a gun does.
    if (text) text->text = HudRules::EMPTY_HANDS_AMMO;
    if (library) setIcon(IconAt(library->otherVectors, NO_WEAPON_ICON));
  }
}

// The number changes at once, while the bar glides after it. In a vehicle that was found, the
// vehicle's health takes the place of the soldier's.
void PlayerHUD::UpdateHealth(const VehicleControl* vehicle) {
  const PlayerControl& player = *playerControl;
  int health = player.Health();
  bool repairing = false;
  if (player.IsInVehicle() && vehicle) {
    health = std::clamp(vehicle->health, 0, MAX_VEHICLE_HEALTH_SHOWN);
    repairing = vehicle->gettingRepaired > 0.f;
  }
  if (Text* text = healthStats.get()) text->text = HudRules::HealthText(health, repairing);
  if (Image* bar = healthFill.get()) {
    // Clamped to 1, so a very long frame lands on the target instead of overshooting it.
    const float step = Mathf::Clamp01(HudRules::HEALTH_FOLLOW * Time::deltaTime);
    // A hundred points make a full bar, so 50 aims at 0.5.
    bar->SetFillAmount(Mathf::Lerp(bar->fillAmount(), static_cast<float>(health) / 100.f, step));
    // The colour drifts back to the default red at the bar's own pace, which ends a flash without
    // a timer.
    if (const GameManager* match = GameManager::Instance)
      bar->color = Color::Lerp(bar->color, match->defaultRedColor, step);
  }
}

void PlayerHUD::UpdateVignette() {
  // Whatever raised suppression since the last frame is cut to the maximum here, after this
  // frame's fall.
  suppressAmount = std::clamp(Mathf::MoveTowards(suppressAmount, 0.f, HudRules::SUPPRESSION_FALL * Time::deltaTime), 0.f,
                              HudRules::MAX_SUPPRESSION);
  const GameManager* match = GameManager::Instance;
  // The eased bar is read, not the raw health, so the vignette swells as smoothly as the bar
  // moves. Without a bar, health counts as full.
  const float fill = healthFill ? healthFill->fillAmount() : 1.f;
  vignetteAmount = HudRules::VignetteAmount(playerControl->ready, fill, match ? match->returnCombatTimer : 10.f);
  // Suppression adds at most 1, though it may be stored higher. At 1.6 its share stays at 1 until
  // it has fallen below that, so heavy fire darkens the edges for longer, not more deeply.
  if (Image* image = vignette.get()) image->color.a = Mathf::Clamp01(suppressAmount) + vignetteAmount;
}

void PlayerHUD::UpdateHitMarks() {
  Image* indicator = hit_Indicator.get();
  FadeAlpha(indicator, HudRules::HIT_INDICATOR_FALL);
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  // Without a known attacker the indicator keeps its last angle and just fades.
  const Object* attacker = playerControl->GetGotHitFrom();
  if (indicator && attacker && camera) {
    const Transform& view = camera->transform();
    // The direction runs from the soldier, but the angle is taken against the camera's axes. It is
    // worked out each frame, so the mark turns while the player looks around.
    const Vector3 toAttacker = attacker->transform().position() - playerControl->transform().position();
    const float angle = HudRules::HitIndicatorAngle(toAttacker, view.forward(), view.right());
    indicator->transform().SetLocalEulerAngles({0.f, 0.f, -angle});
  }
  FadeAlpha(crosshairHit.get(), HudRules::HIT_CROSSHAIR_FALL);
}

// The alpha starts at 0 and rises only with a gun, so leaving the gun hides both marks without a
// separate step. A gun also implies a vehicle, which is why the pointer is used untested inside.
void PlayerHUD::UpdateVehicleAim(const VehicleControl* vehicle) {
  float h = 0.f;
  const VehicleControl::VehicleWeapon* gun = playerControl->IsInVehicle() ? SeatGun(vehicle) : nullptr;
  if (RawImage* mark = crosshairVehicleAim.get(); mark && gun) {
    const GameManager* match = GameManager::Instance;
    const Vector3 screen = GameUtility::WorldToScreenPoint(vehicle->GetLocalAimPos(),
                                                           match ? match->activeCamera.get() : nullptr);
    RectTransform& rect = mark->rectTransform();
    rect.SetAnchoredPosition(Vector2::Lerp(rect.anchoredPosition(), Vector2(screen.x, screen.y),
                                           Mathf::Clamp01(Time::deltaTime * HudRules::AIM_MARK_FOLLOW)));
    const GameLibrary* library = GameLibrary::Instance;
    // Overheating outranks the kind of gun.
    const auto look = gun->overheated ? HudRules::Crosshair::blocked
                      : gun->isCannon ? HudRules::Crosshair::cannon
                                      : HudRules::Crosshair::standard;
    if (library && static_cast<size_t>(look) < library->crosshairTextures.size())
      mark->texture = library->crosshairTextures[static_cast<size_t>(look)];
    // Black against the scope picture, white in the other views.
    const float c = playerControl->GetVehicleView() == VehicleView::scope ? 0.f : 1.f;
    crosshairVehCol = {c, c, c, 1.f};
    h = 1.f - GameUtility::ScreenCornerMagnitude(screen.x, screen.y);
  }
  crosshairVehCol.a = h;
  // A red channel of 0 doubles as the sign of the scope view, where the ring is hidden and only
  // the aim mark stays.
  if (Image* ring = crosshairVehicle.get())
    ring->color = crosshairVehCol.r == 0.f ? Color::clear : crosshairVehCol;
  if (RawImage* mark = crosshairVehicleAim.get()) mark->color = crosshairVehCol;
}

// The crosshair is an object in front of the camera, not a screen element, so it is hidden through
// its renderer.
void PlayerHUD::UpdateCrosshair(bool overlay) {
  Renderer* renderer = crosshair.get();
  if (!renderer) return;
  const PlayerControl& player = *playerControl;
  const PlayerCombat* combat = player.GetPlayerCombat();
  const bool aiming = combat && combat->aiming;
  const bool seating = player.GetPlayerVehicle() && player.GetPlayerVehicle()->IsBusyWithVehicle();
  const bool shown =
      showCrosshair && !aiming && !overlay && player.Health() > 0 && !player.IsInVehicle() && !seating;
  renderer->SetEnabled(shown);
  // Texture, size and place wait until the crosshair is seen again; nothing needs them before.
  if (!shown) return;
  const InventoryItem* held = HeldItem();
  const Weapon* weapon = held && held->type == InventoryType::weapon ? held->weapon.get() : nullptr;
  const bool launcher = IsLauncher(held);
  // Running, empty hands, an obstacle or an overheated weapon all give the blocked look, which
  // outranks the launcher's.
  const bool blocked = player.running || !held || player.obstacleTimer > 0.f || (weapon && weapon->overHeated);
  const auto look = blocked ? HudRules::Crosshair::blocked
                    : launcher ? HudRules::Crosshair::launcher
                               : HudRules::Crosshair::standard;
  // The look is remembered only once its texture is really set, so a library that is not there yet
  // is tried again next frame.
  if (const GameLibrary* library = GameLibrary::Instance;
      library && static_cast<size_t>(look) < library->crosshairTextures.size() && static_cast<int>(look) != crosshairLook_) {
    crosshairLook_ = static_cast<int>(look);
    renderer->material()->SetMainTexture(library->crosshairTextures[static_cast<size_t>(look)]);
  }
  // The size grows with the field of view, so the crosshair keeps roughly the same size on screen:
  // going from 30 to 60 degrees doubles the scale.
  const float scale = player.camFov * HudRules::CROSSHAIR_SCALE * (launcher ? HudRules::LAUNCHER_CROSSHAIR_SCALE : 1.f);
  Transform& placed = renderer->transform();
  placed.SetLocalScale(Vector3::one * scale);
  placed.SetLocalPosition({0.f, launcher ? HudRules::LAUNCHER_CROSSHAIR_DROP : 0.f, HudRules::CROSSHAIR_DISTANCE});
}
