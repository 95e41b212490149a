// The seat sequence on every copy: the soldier is attached to the seat the host assigned,
// or put down beside the vehicle, behind a black fade on the owner's screen.
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match/GameUtility.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/PlayerVehicleRules.h"

// Moves a soldier into or out of a vehicle seat in steps spread over several frames, hiding the
// change from the owner behind black. DriveTheVehicle takes a vehicle id, where 0 means getting
// out, and reads currentVehicleSeat, so the seat must be set before it starts; playerControl must
// exist too. It waits on FadeTo, which moves the HUD's black level a little each frame and ends at
// once without a HUD. Other copies skip the fades and go straight to the move.
Routine PlayerVehicle::FadeTo(float target) {
  PlayerHUD* hud = playerControl ? playerControl->GetPlayerHud() : nullptr;
  while (hud && hud->BlackScreen() != target) {
    hud->SetBlackScreen(Mathf::MoveTowards(hud->BlackScreen(), target, FADE_SPEED * Time::deltaTime));
    co_await NextFrame();
  }
}

Routine PlayerVehicle::DriveTheVehicle(uint32_t vehicleId) {
  PlayerControl& player = *playerControl;
  const bool entering = vehicleId != 0;
  Log::Info("[PlayerVehicle] " + gameObject().name + " getting " + (entering ? "in" : "out of") + " the vehicle" +
            std::to_string(vehicleId) + " > " + std::to_string(currentVehicleSeat));
  if (!Owner()) askVehTimer = PlayerVehicleRules::REQUEST_GAP;

  if (entering) {
    if (Owner()) co_await FadeTo(1.f);
    // Looked up after the fade, so the routine sees the vehicles as they are now and not as they
    // were when it began.
    VehicleControl* vehicle = VehiclesManager::GetVehicle(vehicleId);
    auto* seats = vehicle ? vehicle->GetVehicleSeats() : nullptr;
    // With 4 seats, indices 0 to 3 can give a transform; -1 or 4 leaves attach null, as an unknown
    // vehicle does.
    Transform* attach = seats && currentVehicleSeat >= 0 && static_cast<size_t>(currentVehicleSeat) < seats->size()
                            ? (*seats)[currentVehicleSeat].seat.get()
                            : nullptr;
    if (!attach) {
      currentVehicleId = 0;
    } else {
      currentVehicle = vehicle;
      player.SetPlayerColliders(false);
      if (PlayerCombat* combat = Owner() ? player.GetPlayerCombat() : nullptr) combat->HoldNothing();
      player.crouch = 0;
      player.ResetAnimator();
      lastVehicleSeat = currentVehicleSeat;
      player.transform().SetParent(attach, true);
      co_await NextFrame();
      Object* pivot = player.camParent.get();
      const float pivotHeight = pivot ? pivot->transform().localPosition().y : 0.f;
      // Lowers the soldier by the camera pivot's height, so the eyes and not the feet meet the
      // seat: a pivot at 1.6 gives a local y of -1.6.
      player.transform().SetLocalPosition({0.f, -pivotHeight, 0.f});
      player.transform().SetLocalRotation(Quaternion::identity);
      if (pivot) pivot->transform().SetLocalRotation(Quaternion::identity);
      const VehicleControl::VehicleSeat* seat = Seat();
      curVehicleView = PlayerVehicleRules::CorrectView(curVehicleView, HasInterior(),
                                                       seat && seat->weapon.weaponTransform);
    }
  } else {
    if (Owner()) co_await FadeTo(1.f);
    if (VehicleControl* vehicle = currentVehicle.get()) {
      const Vector3 above = vehicle->transform().position() + Vector3::up * SAFE_SPOT_HEIGHT;
      player.transform().SetParent(nullptr, true);
      player.PlaceAt(GameUtility::GetSafeSpot(above, SAFE_SPOT_RADIUS, Random::Source()));
    }
    lastVehicleSeat = -1;
    if (Owner()) player.SetPlayerColliders(true);
    currentVehicle = nullptr;
    // Repeats the detaching for the case where the vehicle no longer exists and the block above
    // was skipped.
    player.transform().SetParent(nullptr, true);
    co_await NextFrame();
    if (PlayerCombat* combat = Owner() && player.Health() > 0 ? player.GetPlayerCombat() : nullptr)
      combat->SwitchFPSWeapon();
  }

  // Reached from both branches, a refused seat included, so the owner's screen does not stay
  // black.
  if (Owner()) co_await FadeTo(0.f);
}
