// The seat on every copy: the requests of the owner, the frame's seat logic, the views and
// the seat camera.
#include "soldier/PlayerVehicle.h"

#include <algorithm>

#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "match/GameLibrary.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicleRules.h"

// Null on foot, after leaving (seat -1) and for an index past the vehicle's list, so the questions
// below all answer false without a seat. The pointer leads into the vehicle's own list: use it at
// once, don't keep it.
const VehicleControl::VehicleSeat* PlayerVehicle::Seat() const {
  const VehicleControl* vehicle = currentVehicle.get();
  const auto* seats = vehicle ? vehicle->GetVehicleSeats() : nullptr;
  if (!seats || currentVehicleSeat < 0 || static_cast<size_t>(currentVehicleSeat) >= seats->size()) return nullptr;
  return &(*seats)[currentVehicleSeat];
}

bool PlayerVehicle::HasInterior() const {
  const VehicleControl::VehicleSeat* seat = Seat();
  return seat && seat->interiorObj;
}

bool PlayerVehicle::ShouldHidePlayer() const {
  const VehicleControl::VehicleSeat* seat = Seat();
  return seat && seat->hideCharacterModel;
}

bool PlayerVehicle::IsOnTurret() const {
  const VehicleControl::VehicleSeat* seat = Seat();
  return seat && seat->weapon.isCannon;
}

// A seat without a gun. A soldier on foot is no passenger either, so false does not prove that
// there is a gun.
bool PlayerVehicle::IsPassanger() const {
  const VehicleControl::VehicleSeat* seat = Seat();
  return seat && !seat->weapon.weaponTransform;
}

float PlayerVehicle::GetFieldOfView() const {
  const VehicleControl::VehicleSeat* seat = Seat();
  if (!seat) return NO_SEAT_FOV;
  return curVehicleView == VehicleView::scope ? seat->viewFOV.y : seat->viewFOV.x;
}

bool PlayerVehicle::Owner() const { return isOwned(); }

// Shares askVehTimer with VehicleSwitchGunner, so either request holds back both for a second.
// This also keeps UpdateVehicle, which calls here every frame for a dead soldier still aboard,
// from flooding the host.
void PlayerVehicle::GetInOutVehicle() {
  if (askVehTimer > 0.f) return;
  askVehTimer = PlayerVehicleRules::REQUEST_GAP;
  SendCommand(&PlayerVehicle::CmdGetInOutVehicle);
}

void PlayerVehicle::VehicleSwitchGunner() {
  if (askVehTimer > 0.f) return;
  askVehTimer = PlayerVehicleRules::REQUEST_GAP;
  SendCommand(&PlayerVehicle::CmdSwitchGunner);
}

// Id and vehicle must go together: if only one were cleared, UpdateVehicle would see a mismatch
// and start the seat routine.
void PlayerVehicle::LeaveWithVehicle() {
  currentVehicleId = 0;
  currentVehicleSeat = -1;
  lastVehicleSeat = -1;
  currentVehicle = nullptr;
}

void PlayerVehicle::UpdateVehicle() {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  askVehTimer -= Time::deltaTime;
  // The host's repair progress drains by one second per second, while each accepted request adds a
  // whole second, so progress grows only while requests keep coming faster than that.
  if (isServer()) repairServerTimer = Mathf::MoveTowards(repairServerTimer, 0.f, Time::deltaTime);

  // Seat logic.
  if (player->Health() <= 0 && currentVehicleId != 0 && Owner()) GetInOutVehicle();
  const bool attached = static_cast<bool>(currentVehicle);
  // Assignment and attachment disagree in two ways: an id without a vehicle means boarding, a
  // vehicle without an id means leaving. One routine handles both, and none starts while another
  // runs.
  if ((currentVehicleId != 0) != attached && !IsBusyWithVehicle())
    vehicleCoroutine = StartRoutine(DriveTheVehicle(currentVehicleId));
  if (!IsBusyWithVehicle() && lastVehicleSeat != -1 && lastVehicleSeat != currentVehicleSeat && attached) {
    // The host moved the soldier: the next frame attaches it to the new seat.
    currentVehicle = nullptr;
  }

  // Ahead of the return below, so that the button is also brought up to date once the soldier has
  // no vehicle.
  if (Owner()) RepairDisplay();
  if (!Owner() || !currentVehicle) return;
  // Controls.
  if (VirtualInput::GetButtonDown("E")) SwitchCam();
  // Counts for as long as the key is held, so LocalShoot is called every frame, whereas "E"
  // changes the view once a press.
  if (VirtualInput::GetButton("Q")) currentVehicle->LocalShoot(currentVehicleSeat);
  if (currentVehicleSeat != -1) SeatCamera();
}

// Relies on UpdateVehicle having checked playerControl. The fill is the announced progress over 6
// seconds, so 3 seconds fill half; with no progress or nothing to repair the button shows full.
void PlayerVehicle::RepairDisplay() {
  PlayerHUD* hud = playerControl->GetPlayerHud();
  Button* button = hud ? hud->vehRepairButton.get() : nullptr;
  if (!button) return;
  const bool repairable = currentVehicle && currentVehicle->health < 100;
  button->interactable = repairable;
  const float progress = repairRecivedTimer / (PlayerVehicleRules::REPAIR_TENTHS / 10.f);
  if (auto* fill = dynamic_cast<Image*>(button->targetGraphic.get()))
    fill->SetFillAmount(repairable && repairRecivedTimer != 0.f ? progress : 1.f);
}

void PlayerVehicle::SwitchCam() {
  const VehicleControl::VehicleSeat* seat = Seat();
  PlayerControl* player = playerControl.get();
  if (!seat || !player) return;
  const VehicleView before = curVehicleView;
  curVehicleView = PlayerVehicleRules::CorrectView(PlayerVehicleRules::NextView(curVehicleView), HasInterior(),
                                                   static_cast<bool>(seat->weapon.weaponTransform));
  // The far view keeps its yaw in world terms, the seat views relative to the vehicle. Entering
  // the far view starts along the vehicle's heading; leaving it subtracts that heading, so a look
  // at 120 from a tank at 90 becomes 30. A seat without a gun stays in the far view and changes
  // nothing here.
  const float vehicleYaw = currentVehicle->transform().eulerAngles().y;
  if (curVehicleView == VehicleView::far && before != VehicleView::far)
    player->_lookDir.y = Mathf::Repeat(vehicleYaw, 360.f);
  else if (before == VehicleView::far && curVehicleView != VehicleView::far)
    player->_lookDir.y -= vehicleYaw;
}

void PlayerVehicle::SeatCamera() {
  PlayerControl& player = *playerControl;
  const VehicleControl::VehicleSeat* seat = Seat();
  if (!seat) return;
  if (curVehicleView == VehicleView::far) {
    FarCamera();
    return;
  }
  // x limits the pitch and y the yaw. The clamped values go back into _lookDir, so input past the
  // limit does not pile up and need undoing.
  const Vector2 limits = curVehicleView == VehicleView::scope ? seat->scopeViewLimit : seat->interiorViewLimit;
  player._lookDir.x = PlayerVehicleRules::ClampPitch(player._lookDir.x, limits.x);
  std::optional<float> turretYaw;
  if (const Transform* turret = seat->turret.get()) turretYaw = turret->localEulerAngles().y;
  player._lookDir.y = PlayerVehicleRules::ClampYaw(player._lookDir.y, limits.y, turretYaw);
  // The pivot's yaw is measured from the turret's: with the turret at 350, counted as -10, a look
  // yaw of -5 turns the pivot by 5.
  const float t = turretYaw ? PlayerVehicleRules::SignedAngle(*turretYaw) : 0.f;
  Object* pivot = player.camParent.get();
  if (!pivot) return;
  const PlayerCombat* combat = player.GetPlayerCombat();
  const float recoil = combat ? combat->recoilSpring.x : 0.f;
  // Recoil tilts only the picture; _lookDir keeps the angle the player chose.
  const Quaternion wanted = Quaternion::Euler(player._lookDir.x - recoil, player._lookDir.y - t, 0.f);
  Transform& view = pivot->transform();
  // Covers a share of the remaining turn: half of it in a frame of 1/60 s, all of it from 1/30 s
  // up, where the share is held at 1.
  view.SetLocalRotation(Quaternion::Slerp(view.localRotation(), wanted, std::min(1.f, Time::deltaTime * SEAT_CAMERA_RATE)));
}

void PlayerVehicle::FarCamera() {
  PlayerControl& player = *playerControl;
  player._lookDir.x = std::clamp(player._lookDir.x, FAR_PITCH_MIN, FAR_PITCH_MAX);
  player._lookDir.y = Mathf::Repeat(player._lookDir.y, 360.f);
  const GameLibrary* library = GameLibrary::Instance;
  Camera* camera = library ? library->sceneCamera.get() : nullptr;
  if (!camera) return;
  const Quaternion look = Quaternion::Euler(player._lookDir.x, player._lookDir.y, 0.f);
  const Vector3 orbit = currentVehicle->transform().position() + Vector3::up * ORBIT_HEIGHT;
  // Ten units behind the orbit point along the look: at pitch and yaw 0 the camera stands at the
  // vehicle's position plus (0, 4, -10).
  const Vector3 wanted = orbit + look * Vector3(0.f, 0.f, -ORBIT_DISTANCE);
  const Vector3 toWanted = wanted - orbit;
  // The line is tested one unit further than the camera goes, and a hit is pulled back by one
  // unit. So the camera keeps that distance from a wall: a hit at 11 leaves it at 10, a hit at 7
  // puts it at 6.
  const Vector3 beyond = wanted + toWanted.normalized();
  // The camera passes through tanks and loose items, never through the ground or walls.
  const LayerMask solid = LayerMask(~LayerMask::GetMask({"Vehicle", "Item"}));
  RaycastHit hit;
  Vector3 at = wanted;
  if (Physics::Linecast(orbit, beyond, hit, solid)) at = hit.point - toWanted.normalized();
  camera->transform().SetPositionAndRotation(at, look);
}

void PlayerVehicle::SlowUpdate() {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  // The request is repeated every slow tick while the driver repairs. The stop normally goes out
  // once, because the timer is cleared with it; an announcement still under way can raise the
  // timer again, and the next tick then sends another stop.
  if (Owner() && currentVehicle) {
    const bool driverRepair = repairing && currentVehicleSeat == 0 && currentVehicle->health < 100;
    if (driverRepair) {
      SendCommand(&PlayerVehicle::CmdVehicleRepair, currentVehicleId, true);
    } else if (repairRecivedTimer > 0.f) {
      repairRecivedTimer = 0.f;
      SendCommand(&PlayerVehicle::CmdVehicleRepair, currentVehicleId, false);
    }
  }
  // Gives a soldier on foot its colliders back, but not before the gap of its last request has run
  // out.
  if (currentVehicleId == 0 && askVehTimer < 0.f && !player->HasPlayerEnabledCollider())
    player->SetPlayerColliders(true);
}
