/*
 * Keeps the seat icons in step with the vehicle the local player sits in. Each frame Update leaves
 * early unless the player is seated, rebuilds the icons through CreateSeatIndicators when the
 * vehicle has changed, then turns the hull icon and refreshes each seat icon from live seat data.
 * The icons are children of the hull icon, so they turn with it, and their own rotation only has
 * to add the gun's angle relative to the vehicle.
 */
#include "bots_vehicles/VehicleIndicatorsUI.h"

#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleRules.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerVehicle.h"

void VehicleIndicatorsUI::Update() {
  const PlayerControl* local = PlayerControl::Local;
  const PlayerVehicle* seat = local ? local->GetPlayerVehicle() : nullptr;
  if (!seat || !seat->IsInVehicle()) return;
  if (seat->currentVehicle.get() != currentVehicle.get()) {
    currentVehicle = seat->currentVehicle;
    CreateSeatIndicators(*currentVehicle);
  }
  VehicleControl* vehicle = currentVehicle.get();
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  if (!vehicle || !built_ || !vehicleRotIndicator) return;

  if (camera) {
    const Transform& view = camera->transform();
    const float a = VehicleRules::IndicatorAngle(vehicle->transform().forward(), view.forward(), view.right());
    // IndicatorAngle counts clockwise while a positive z rotation turns counterclockwise, hence
    // the minus: a vehicle heading to the camera's right gives 90 and is drawn at -90.
    vehicleRotIndicator->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, -a));
  }
  const auto* seats = vehicle->GetVehicleSeats();
  for (SeatIndicator& icon : seatIndicators) {
    if (!seats || static_cast<size_t>(icon.seatIndex) >= seats->size()) continue;
    const VehicleControl::VehicleSeat& s = (*seats)[icon.seatIndex];
    const bool manned = s.player || s.npc;
    Image* gunner = icon.gunnerImg.get();
    if (gunner) gunner->SetEnabled(manned);
    // An icon without a gunner image keeps its seat image shown even when manned, so it never
    // vanishes.
    if (Image* free = icon.seatImg.get()) free->SetEnabled(!gunner || !gunner->enabled());
    if (!manned || !gunner) continue;
    if (s.player && s.player.get() == local) {
      // The gunner image is a child of the seat image, so moving the seat image moves both, even
      // while the seat image itself is disabled.
      icon.seatImg->transform().SetAsLastSibling();
      gunner->color = OWN_SEAT;
    } else if (match) {
      gunner->color = match->defaultBlueColor;
    }
    // Seats without a turret of their own take the direction of their weapon instead.
    const Transform* aim = s.turret ? s.turret.get() : s.weapon.weaponTransform.get();
    if (aim && icon.gunnerRect)
      icon.gunnerRect->transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, -aim->localEulerAngles().y));
  }
}

// Runs once per vehicle change, but listening_ lets the button listener be added only the first
// time; otherwise one tap would call GetInOutVehicle several times.
void VehicleIndicatorsUI::CreateSeatIndicators(VehicleControl& vehicle) {
  if (!listening_ && vehicleIndicatorButton) {
    listening_ = true;
    vehicleIndicatorButton->onClick.AddListener([] {
      if (PlayerControl* local = PlayerControl::Local)
        if (PlayerVehicle* seat = local->GetPlayerVehicle()) seat->GetInOutVehicle();
    });
  }
  for (const SeatIndicator& icon : seatIndicators)
    if (icon.seatImg) Object::Destroy(&icon.seatImg->gameObject());
  seatIndicators.clear();
  built_ = true;
  if (const auto* seats = vehicle.GetVehicleSeats(); seats && vehicleRotIndicator)
    for (size_t i = 0; i < seats->size(); ++i) {
      // Unarmed seats get no icon, so positions in seatIndicators can differ from seat numbers:
      // with seats 0 and 2 armed, the second icon stores seatIndex 2 and takes scale 0.7.
      if (!(*seats)[i].weapon.weaponTransform) continue;
      Object* copy = Object::Instantiate(seatIndicator.name, &vehicleRotIndicator->transform());
      if (!copy || copy->transform().childCount() == 0) continue;
      copy->SetActive(true);
      const float scale = VehicleRules::SeatScale(static_cast<int>(i));
      copy->transform().SetLocalScale({scale, scale, scale});
      Object& gunner = copy->transform().GetChild(0)->gameObject();
      seatIndicators.push_back({static_cast<int>(i), copy->GetComponent<Image>(), gunner.GetComponent<Image>(),
                                &RectTransform::Of(gunner)});
    }
  Log::Info("[VehicleIndicatorUI] creating new seat indicator for " + vehicle.gameObject().name);
}
