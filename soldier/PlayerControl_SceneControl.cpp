// The owner's camera while its soldier is out of play: the death camera behind the body,
// the map overview, the flight to a deploy; and the corpse request and parking of the body.
#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "frontend/ServerEntityInspector.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"

namespace {
// Bodies higher than this leave no corpse (the lobby's is far above the map).
constexpr float CORPSE_CEILING = 1000.f;
// Also serves as the height when no attacker is known.
constexpr float DEATH_CAMERA_BACK = 5.f;
constexpr float DEATH_CAMERA_UP = 2.f;
constexpr float CLOSE_FOV = 50.f;
constexpr float CLOSE_SPEED = 3.f;
constexpr float OVERVIEW_SPEED = 1.f;
constexpr float TURN_SPEED = 3.f;
constexpr float FOV_SPEED = 2.f;
constexpr float INSPECT_SPEED = 8.f;

// Turns a speed into the share of the gap to close this frame. Unscaled time keeps the camera
// moving in slow motion, and the clamp stops a long frame from overshooting: speed 3 over 0.1 s
// gives 0.3, over 1 s gives 1.
float Step(float rate) { return std::clamp(rate * Time::unscaledDeltaTime, 0.f, 1.f); }

// The angles that look from `from` toward `to`, or `unchanged` when they coincide.
Vector3 LookAngles(Vector3 from, Vector3 to, Vector3 unchanged) {
  const Vector3 direction = to - from;
  return direction == Vector3::zero ? unchanged : Quaternion::LookRotation(direction).eulerAngles();
}
}  // namespace

// Both the transform and the physics body are moved, so the two agree at once and the next step
// does not start from the old place.
void PlayerControl::PlaceAt(Vector3 position) {
  transform().SetPosition(position);
  if (Rigidbody* body = myRigid.get()) body->SetPosition(position);
}

// A ready soldier is controlled and shown through the camera of its view, then the method returns.
// Everything after that is for a soldier out of play. The kinematic flag links the two halves:
// play clears it, and the corpse step sets it to mark its work as done.
void PlayerControl::SceneControl() {
  GameLibrary* library = GameLibrary::Instance;
  Camera* sceneCamera = library ? library->sceneCamera.get() : nullptr;
  Camera* firstPerson = GetLocalCamera();

  if (ready) {
    const GameManager* match = GameManager::Instance;
    if (!(match && match->IsGamePaused())) ControlPlayer();
    const bool sceneWanted = IsInVehicle() && GetVehicleView() == VehicleView::far;
    // Equality here means the wrong camera is on, as when the far view is wanted and the
    // first-person camera is still active. Testing for it limits the switch to the frame of the
    // change.
    if (firstPerson && firstPerson->gameObject().activeSelf() == sceneWanted) {
      firstPerson->gameObject().SetActive(!sceneWanted);
      if (sceneCamera) sceneCamera->gameObject().SetActive(sceneWanted);
    }
    if (Rigidbody* body = myRigid.get(); body && body->isKinematic()) body->SetIsKinematic(false);
    return;
  }

  // True only in the first frame out of play, since the camera is switched off right here; the
  // scene camera is therefore placed once and then left to ease.
  if (firstPerson && firstPerson->gameObject().activeSelf()) {
    firstPerson->gameObject().SetActive(false);
    if (sceneCamera) {
      sceneCamera->gameObject().SetActive(true);
      // The death camera starts at the soldier's head.
      sceneCamera->transform().SetPositionAndRotation(transform().position() + Vector3::up, transform().rotation());
    }
  }
  if (respawnTimer < 1.f) {
    // Once a death (and once in the lobby): the body is left as a corpse and taken away.
    if (Rigidbody* body = myRigid.get(); body && !body->isKinematic()) {
      // Read before PlaceAt moves the body to PARKING, or the corpse would be asked for at the
      // parking place.
      const Vector3 at = transform().position();
      if (at.y < CORPSE_CEILING && playerServerUtility)
        playerServerUtility->SendCommand(&PlayerServerUtility::CmdCreateCorpse, GameUtility::GetVectorString(at, 1));
      // Keeps the corpse request and the respawn suggestion from repeating in later frames;
      // PlaceAt below still runs on each of them.
      body->SetIsKinematic(true);
      if (GameManager* match = GameManager::Instance) match->SuggestRespawnPoint();
    }
    PlaceAt(PARKING);
  }
  if (sceneCamera && library) MoveSceneCamera(*sceneCamera);
}

// Chooses a goal pose from the deploy or death state, lets the free-fly camera and then the
// inspector override it, and finally eases toward it. The caller has already checked that the
// library exists.
void PlayerControl::MoveSceneCamera(Camera& camera) {
  const GameLibrary& library = *GameLibrary::Instance;
  Transform& view = camera.transform();
  const Vector3 body = transform().position();
  // A zero spawnPos stands for no deploy under way. During one, once the timer is below 1,
  // sceneCamPos and sceneCamRot are left as they were set elsewhere.
  const bool deploying = spawnPos != Vector3::zero;
  if (respawnTimer < 1.f) {
    // The overview, or the pose the deploy flies to.
    if (!deploying) {
      sceneCamPos = library.sceneCamPos;
      sceneCamRot = library.sceneCamRot;
    }
  } else if (const Object* attacker = gotHitFrom.get()) {
    // Behind the victim, looking at the attacker.
    const Vector3 toAttacker = attacker->transform().position() - body;
    // With both at the same point there is no direction to look along, so the previous angles are
    // kept.
    if (toAttacker != Vector3::zero) sceneCamRot = Quaternion::LookRotation(toAttacker).eulerAngles();
    // For an attacker 20 m off along +z the camera goes 5 back along -z and 2 up, which puts the
    // body between the camera and the attacker.
    sceneCamPos = body - toAttacker.normalized() * DEATH_CAMERA_BACK + Vector3::up * DEATH_CAMERA_UP;
  } else {
    sceneCamPos = body + Vector3::up * DEATH_CAMERA_BACK - transform().forward() * DEATH_CAMERA_BACK;
    // The angles are taken from where the camera is now, not from its goal, so the body stays in
    // view on the way there.
    sceneCamRot = LookAngles(view.position(), body + Vector3::up * DEATH_CAMERA_UP, sceneCamRot);
  }

  sceneCamFov = library.sceneCamFov;
  float positionSpeed = OVERVIEW_SPEED;
  float turnSpeed = TURN_SPEED;
  if (deploying || respawnTimer > 1.f) {
    sceneCamFov = CLOSE_FOV;
    positionSpeed = CLOSE_SPEED;
  }
  // Grows to 1 in a second at most and scales the turn below, so from a low value the camera
  // starts turning gently.
  sceneCamRotInt = std::min(1.f, sceneCamRotInt + Time::unscaledDeltaTime);

  Vector3 targetPosition = sceneCamPos;
  Vector3 targetAngles = sceneCamRot;
  if (GameLibrary* flying = GameLibrary::Instance; flying->IsFreeFlyCamera()) {
    targetPosition = flying->GetFlyCamPos();
    const Vector2 look = flying->GetFlyCamRot();
    targetAngles = Vector3(look.x, look.y, 0.f);
  }
  ServerEntityInspector* inspector = ServerEntityInspector::Instance;
  if (const Object* inspected = inspector ? inspector->GetInspectEntity() : nullptr) {
    sceneCamFov = CLOSE_FOV;
    // A click in the right half of the screen steps the inspection offset forward, one in the left
    // half backward.
    if (Input::GetMouseButtonDown(0))
      inspector->curInspectRotOffset += Input::mousePosition().x > static_cast<float>(Screen::width / 2) ? 1 : -1;
    const Vector3 target = inspected->transform().position();
    targetPosition = target + inspector->GetInspectRotOffset();
    targetAngles = LookAngles(view.position(), target + Vector3::up, targetAngles);
    positionSpeed = INSPECT_SPEED;
    turnSpeed = INSPECT_SPEED;
  }

  // Each frame closes a share of what remains, so the camera slows as it nears the goal.
  view.SetPosition(view.position() + (targetPosition - view.position()) * Step(positionSpeed));
  view.SetRotation(Quaternion::Lerp(view.rotation(), Quaternion::Euler(targetAngles), Step(turnSpeed * sceneCamRotInt)));
  camera.fieldOfView += (sceneCamFov - camera.fieldOfView) * Step(FOV_SPEED);
}
