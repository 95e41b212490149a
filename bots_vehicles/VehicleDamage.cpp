/*
 * Carries a vehicle from low health to its wreck. On the server, Update turns health into orders
 * through HealthOrders and sends each one as an RPC. FireAndExplode starts the Destruction
 * coroutine, which plays or skips the burn and ends with the server destroying the object. Explode
 * is a separate step that spawns the wreck and applies the blast locally. The exploding and tooHot
 * flags keep Update from repeating an order, and explodeRoutine holds the one running countdown.
 * Collisions take their own path and damage a struck destructable whatever the vehicle's health.
 */
#include "bots_vehicles/VehicleDamage.h"

#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkServer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "match/ExplosionPayload.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerServerUtility.h"
#include "world/Destructable.h"
#include "world/MapManager.h"

namespace {
// The first three fire sounds are the ones a catching fire plays.
constexpr int FIRE_CATCH_SOUNDS = 3;
}  // namespace

// Both orders can come from one call: with the thresholds at 2 and -8, a vehicle at 2 gets only
// the burn, while one knocked straight to -9 gets burn and explosion together. The flags mask
// orders already given, so health 0 with exploding set yields nothing.
VehicleDamage::Orders VehicleDamage::HealthOrders(int health, bool exploding, bool tooHot) {
  Orders orders;
  if (health > GameUtility::VEHICLE_FIRE_DAMAGE) return orders;
  orders.burn = !exploding;
  orders.explode = health <= GameUtility::VEHICLE_EXPLOSION_DAMAGE && !tooHot;
  return orders;
}

void VehicleDamage::Awake() { vehicleControl = GetComponent<VehicleControl>(); }

void VehicleDamage::Update() {
  VehicleControl* vehicle = vehicleControl.get();
  if (!vehicle || !NetworkServer::active()) return;
  const Orders orders = HealthOrders(vehicle->health, exploding, tooHot);
  if (orders.burn) {
    exploding = true;
    vehicle->SendRpc(&VehicleControl::RpcFireAndExplode, true);
  }
  // Sent after the burn order because a later FireAndExplode replaces the earlier countdown; the
  // other way round, a vehicle due both would burn for the full time instead of going at once.
  if (orders.explode) {
    tooHot = true;
    vehicle->SendRpc(&VehicleControl::RpcFireAndExplode, false);
  }
}

void VehicleDamage::FireAndExplode(bool catchFire) {
  // Only one countdown may run: an immediate explosion arriving mid-burn cancels the remaining
  // leak spots and waits.
  StopRoutine(explodeRoutine);
  explodeRoutine = StartRoutine(Destruction(catchFire));
}

Routine VehicleDamage::Destruction(bool catchFire) {
  if (catchFire && vehicleControl) {
    float spent = 0.f;
    const GameLibrary* library = GameLibrary::Instance;
    if (library && vehicleControl->distToLocalCam <= FIRE_SOUND_DISTANCE &&
        library->fireSounds.size() >= static_cast<size_t>(FIRE_CATCH_SOUNDS)) {
      const auto& clip = library->fireSounds[static_cast<size_t>(Random::Range(0, FIRE_CATCH_SOUNDS))];
      if (AudioSource* sound =
              GameUtility::CreateSoundAtPoint(clip, transform().position(), 1.f, Time::timeScale, FIRE_SOUND_DISTANCE))
        sound->Play();
    }
    for (size_t i = 0; i < fireLeakSpots.size(); ++i) {
      if (Transform* spot = fireLeakSpots[i].get()) CatchFire(*spot);
      co_await Wait(LEAK_GAP);
      spent += LEAK_GAP;
      // On the server this lowers the very health that Update watches: from 2, ten leak spots
      // bring it to -8 and set off the explosion order. The reference is read again because the
      // vehicle may have gone during the wait.
      if (VehicleControl* vehicle = vehicleControl.get()) vehicle->health -= 1;
    }
    // Pads the burn to its full length: four spots use up 2 s and leave 3 s to wait, while ten or
    // more leave nothing.
    if (spent < BURN_TIME) co_await Wait(BURN_TIME - spent);
  }
  co_await NextFrame();
  // Without a burn the coroutine gets here after a single frame. Copies that are not the server
  // just end, leaving the removal to it.
  if (NetworkServer::active() && vehicleControl) NetworkServer::Destroy(&gameObject());
}

void VehicleDamage::CatchFire(Transform& spot) {
  const GameLibrary* library = GameLibrary::Instance;
  if (!library || library->fires.empty() || !library->fires.front().valid()) return;
  Object* fire = Object::Instantiate(library->fires.front().name, &spot);
  // The fire is a child of the spot, so a zero local pose puts it exactly there and it moves with
  // the hull.
  fire->transform().SetLocalPosition(Vector3::zero);
  fire->transform().SetLocalRotation(Quaternion::identity);
  if (ParticleSystem* flames = fire->GetComponentInChildren<ParticleSystem>()) {
    flames->main.startSpeed = static_cast<float>(Random::RangeInclusive(1, 9));
    flames->Play();
  }
}

void VehicleDamage::Explode() {
  const GameManager* match = GameManager::Instance;
  VehicleControl* vehicle = vehicleControl.get();
  const Scene* scene = gameObject().scene();
  // Leaving the match scene takes its tanks along without wrecks or blasts.
  if (!match || !match->isActiveAndEnabled() || !vehicle || !scene || !scene->isLoaded()) return;
  const Vector3 position = transform().position();
  const bool firefly = vehicle->vehicleModel == VehicleModel::shermanFirefly;
  MapManager* map = MapManager::Instance;
  // The wreck is optional: with no map or no such prefab, the blast below still goes off.
  if (const std::optional<Prefab> wreckTemplate =
          map ? map->GetObjectPrefab(firefly ? "Vehicle_Wreck_B" : "Vehicle_Wreck_A") : std::nullopt) {
    Object* wreck = Object::Instantiate(wreckTemplate->name, position, transform().rotation());
    auto* body = wreck->AddComponent<Rigidbody>();
    body->SetMass(WRECK_MASS);
    body->drag = WRECK_DRAG;
    if (const TankControl* tank = vehicle->tankControl.get()) body->SetVelocity(tank->GetRigidVelocity());
    Object::Destroy(wreck, WRECK_LIFETIME);
    const Transform* turret = vehicle->vehicleSeats.empty() ? nullptr : vehicle->vehicleSeats.front().turret.get();
    // Only the firefly's wreck takes over the turret's angles, on its second child, hence the
    // count check before GetChild(1).
    if (firefly && turret && wreck->transform().childCount() > 1)
      wreck->transform().GetChild(1)->SetLocalEulerAngles(turret->localEulerAngles());
  }
  const std::string data =
      ExplosionPayload::Write(position, GameUtility::GetExplosionDamage(position, DamageType::vehicleExplosion, 0));
  PlayerServerUtility::HandleDamageRPC(static_cast<uint8_t>(DamageType::vehicleExplosion), 0, 0, 0, 0, 0, data);
}

// Every copy rams with its own copy of the tank, so peers may disagree on which walls stand
// afterwards; nothing reconciles them.
void VehicleDamage::OnCollisionEnter(const Collision& collision) {
  MapManager* map = MapManager::Instance;
  if (!map || map->destructables.empty() || !RamBreaks(collision.relativeVelocity.magnitude())) return;
  if (!collision.collider || collision.contacts.empty()) return;
  // The collider may sit on a nested part, so the match is made on its root object; a Destructable
  // is found only if it sits on that root.
  const Object& hit = collision.collider->transform().root().gameObject();
  const Vector3 point = collision.contacts.front().point;
  VehicleControl* vehicle = vehicleControl.get();
  for (const Ref<Destructable>& entry : map->destructables) {
    Destructable* destructable = entry.get();
    if (!destructable || &destructable->gameObject() != &hit) continue;
    destructable->DamageAtPoint(point, RAM_RADIUS, RAM_DAMAGE, false);
    // The tank ploughs on instead of stopping at the wall.
    if (Rigidbody* body = vehicle && vehicle->vehicleType == VehicleType::tank ? vehicle->GetRigidbody() : nullptr)
      body->SetVelocity(vehicle->lastVehVelocity);
  }
}
