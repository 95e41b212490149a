// The player object's frame loop and slow tick, which drive every soldier component in a
// fixed order on every copy.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"

namespace {
}  // namespace

// Update settles the body and the timers, takes the owner's or the host's branch, starts Death if
// needed and then runs the graphics, combat, vehicle and animation steps. SlowUpdate hangs on a
// timer here and refreshes localCamDist, so the distance that footsteps and screams rely on can be
// one tick old. The respawn time runs on unscaled time, so slow motion does not stretch it, while
// the other timers here follow the time scale.
void PlayerControl::Update() {
  // Only the host's own player: one press flips the time scale once, however many players.
  if (IsHostsOwnPlayer() && Input::GetKeyDown(KeyCode::C)) Time::timeScale = Time::timeScale == 1.f ? 0.2f : 1.f;

  // A seated soldier and a living remote copy have no body of their own.
  MakeRigidbody(!transform().parent() && (health <= 0 || isOwned()));

  slowUpdateCoolDown -= Time::deltaTime;
  if (slowUpdateCoolDown < 0.f) {
    // A remote copy 60 units away ticks every 3 seconds, so one that comes close may take that
    // long to reach the half-second rate.
    slowUpdateCoolDown = isOwned() || localCamDist < 50.f ? 0.5f : 3.f;
    SlowUpdate();
  }

  heartBeatTimer -= Time::deltaTime;
  if (isOwned()) {
    OwnerFrame();
  } else if (imServer_) {
    // The host keeps its own count of the respawn time, against which it checks deploys.
    respawnTimer = std::max(0.f, respawnTimer - Time::unscaledDeltaTime);
    if (heartBeatTimer < 0.f) {
      heartBeatTimer = HEART_BEAT_RATE;
      heartBeatRate = 0;
    }
  }

  // Health stays at 0 for many frames, and dead makes sure Death starts only once until Respawn
  // clears it.
  if (health <= 0 && !dead) {
    dead = true;
    StartRoutine(Death());
  }
  healthRegenCooldown = std::max(0.f, healthRegenCooldown - Time::deltaTime);

  if (isOwned()) {
    // The soldier's own camera comes first, then the match's active one. With neither,
    // isUnderWater keeps its last value. Remote copies go by the head bone in SlowUpdate instead.
    Camera* view = localCamera && localCamera->isActiveAndEnabled() ? localCamera.get() : nullptr;
    if (!view && GameManager::Instance) view = GameManager::Instance->activeCamera.get();
    if (view) isUnderWater = view->transform().position().y < 0.05f;
  }

  if (characterGraphics) characterGraphics->UpdateGraphics();
  if (playerCombat) playerCombat->UpdateCombat();
  if (playerVehicle) playerVehicle->UpdateVehicle();
  Animate();
  if (localCamDist < 35.f && !IsInVehicle()) FootStep();
  GraphicsControl();
}

void PlayerControl::OwnerFrame() {
  SceneControl();
  respawnTimer = std::max(0.f, respawnTimer - Time::unscaledDeltaTime);
  obstacleTimer -= Time::deltaTime;
  if (heartBeatTimer < 0.f) SendHeartBeat();
  InteractionControl();
}

void PlayerControl::SendHeartBeat() {
  heartBeatTimer = HEART_BEAT_RATE;
  heartBeatRate = 0;
  SendCommand(&PlayerControl::CmdHeartBeat);
  // Drowning is reported with the heartbeat, 15 at a time, so without regeneration seven reports
  // use up 100 health. The target is the soldier itself, as the host demands for accidents.
  if (isUnderWater && health > 0 && !IsInVehicle())
    SendCommand(&PlayerControl::CmdDamageEntities, static_cast<uint8_t>(DamageType::accident), uint8_t{0}, uint8_t{15},
                netId(), uint8_t{0}, std::string("drown"));
}

void PlayerControl::SlowUpdate() {
  if (localCamera && characterGraphics) characterGraphics->CheckLOD();
  if (GameManager* match = GameManager::Instance; match && match->activeCamera)
    localCamDist = Vector3::Distance(transform().position(), match->activeCamera->transform().position());
  if (playerVehicle) playerVehicle->SlowUpdate();

  const bool near = localCamDist < 35.f && !IsInVehicle();
  if (isOwned()) {
    ExposePlayers();
    if (near) groundRaycastCooldown -= 0.5f;
  } else {
    if (const Transform* head = characterGraphics ? characterGraphics->GetBoneHead() : nullptr)
      isUnderWater = head->position().y < 0.05f;
    if (GameManager::Instance) {
      if (PlayerHUD* hud = playerHUD.get()) hud->SlowUpdate();
      if (near) {
        groundRaycastCooldown -= 0.5f;
        if (groundRaycastCooldown < 0.f) {
          // Ground tests on remote copies are spaced out at random. At half a second per tick, a
          // draw of 5 reaches 0 after ten ticks and is tested on the eleventh, since the timer
          // must fall below 0.
          groundRaycastCooldown = static_cast<float>(Random::RangeInclusive(5, 14));
          grounded = IsGrounded();
        }
      }
    }
  }
  FearScream();
}

void PlayerControl::FearScream() {
  AudioSource* voice = vocal.get();
  const GameLibrary* library = GameLibrary::Instance;
  // Being seen sets exposeTimer to 5, so a soldier may scream only in the first 3 seconds after it
  // was last in view.
  if (exposeTimer < 2.f || IsInVehicle() || !library || health <= 0 || !voice || voice->isPlaying()) return;
  if (Random::RangeInclusive(0, 5) < 3) return;
  // Only far copies scream, beyond 35 units but within earshot, and only while moving faster than
  // 2, as the squared speed is compared with 4.
  if (localCamDist >= voice->maxDistance || localCamDist <= 35.f || myRigidVel.sqrMagnitude() <= 4.f) return;
  if (library->fearScream.empty()) return;
  voice->PlayOneShot(library->fearScream[Random::Range(0, static_cast<int>(library->fearScream.size()))], 1.f);
}

void PlayerControl::GraphicsControl() {
  if (PlayerHUD* hud = playerHUD.get()) hud->UpdateHUD();
  exposeTimer -= Time::deltaTime;
}
