// Explosions: who a blast damages, its flash, sound and push, and the pooled sounds of shots
// and of what blasts break.
#include <algorithm>
#include <array>
#include <span>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/anim/Cloth.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/ExplosionPayload.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "world/MapManager.h"

namespace {
constexpr float DEBRIS_VOLUME = 0.5f;
constexpr float DEBRIS_RADIUS = 30.f;
constexpr float MIN_DISTANCE_SHARE = 0.1f;
constexpr float SPEED_OF_SOUND = 343.f;
constexpr float MAX_SOUND_DELAY = 10.f;
// Within this a soldier on foot is reached through any wall.
constexpr float POINT_BLANK = 2.f;
constexpr float SOLDIER_BLAST = 150.f;
constexpr float PUSH_DELAY = 0.15f;
constexpr float FLAG_GUST_REACH = 20.f;
constexpr float FLAG_GUST = 100.f;
constexpr float NOISE_VOLUME = 0.5f;
constexpr float NOISE_RADIUS = 30.f;

// A random clip of clips[first..last], or none when the list is shorter.
std::shared_ptr<AudioClip> AnyOf(const GameLibrary::Clips& clips, int first, int last) {
  // Both ends can be drawn, so a list that is only partly long enough yields a clip on some draws
  // and null on others.
  const int index = Random::RangeInclusive(first, last);
  return index < static_cast<int>(clips.size()) ? clips[index] : nullptr;
}
}  // namespace

// The result is also the length of the sight rays and the divisor in ExplosionDamage, so a new
// type needs a value above 0.
int GameUtility::GetDamageRadius(DamageType type) {
  switch (type) {
    case DamageType::launcher:
    case DamageType::grenade: return 10;
    case DamageType::shell: return 15;
    case DamageType::vehicleExplosion: return 16;
    default: return 1;
  }
}

// Falls off in a straight line from full strength at the centre to 0 at the rim: radius 10,
// distance 4 and strength 150 give 0.6 * 150 = 90. A distance beyond the radius would make the
// damage negative, so GetExplosionDamage drops those entities first.
int GameUtility::ExplosionDamage(float radius, float distance, float strength) {
  return static_cast<int>(Mathf::Round((radius - distance) / radius * strength));
}

std::pair<float, float> GameUtility::VehicleBlastStrength(DamageType type, int weaponID) {
  if (type == DamageType::launcher) return weaponID == static_cast<int>(GadgetModel::Panzerfaust)
                                               ? std::pair{50.f, 65.f}
                                               : std::pair{25.f, 40.f};
  if (type == DamageType::shell) return {30.f, 50.f};
  return {4.f, 8.f};
}

namespace {
// Whether a ray from the blast meets the entity first, `aim` being where it is aimed at.
bool InSight(const Vector3& origin, const Vector3& aim, float distance, float radius, const std::string& key) {
  // Dividing by the known distance gives a unit vector; at practically the same spot that would
  // divide by zero, so the direction becomes zero instead.
  const Vector3 direction = distance > 0.00001f ? (aim - origin) / distance : Vector3::zero;
  RaycastHit hit;
  // Only the TransparentFX layer is left out, so a wall in between is met first and shields the
  // entity.
  if (!Physics::Raycast(origin, direction, hit, radius, ~LayerMask::GetMask({"TransparentFX"}))) return false;
  Transform* hitTransform = hit.collider ? &hit.collider->transform() : hit.transform;
  // Comparing the root's name lets a hit on a child part count, and needs the root object to be
  // named exactly like its registry key. For a soldier parented under a vehicle the root is not
  // his own object, so its name is compared instead of his.
  return hitTransform && hitTransform->root().gameObject().name == key;
}
}  // namespace

std::string GameUtility::GetExplosionDamage(const Vector3& position, DamageType type, int weaponID) {
  const int radiusWhole = GetDamageRadius(type);
  const float radius = static_cast<float>(radiusWhole);
  // Raised so that the rays start above the ground the blast lies on. Soldiers are aimed at with
  // the same lift, so their distance equals that between the two unraised positions.
  const Vector3 origin = position + Vector3::up * 0.5f;
  std::string list = "\n";
  // Soldiers: players, then bots, dead ones included.
  const auto soldier = [&](const std::string& key, const Transform& body) {
    const Vector3 aim = body.position() + Vector3::up * 0.5f;
    const float distance = Vector3::Distance(origin, aim);
    if (distance >= radius) return;
    // A soldier with a parent, such as one seated in a vehicle, does not get the point-blank
    // exception.
    const bool onFoot = body.parent() == nullptr;
    if (InSight(origin, aim, distance, radius, key) || (onFoot && distance <= POINT_BLANK))
      list += ExplosionPayload::ListLine(key, ExplosionDamage(radius, distance, SOLDIER_BLAST));
  };
  for (const auto& [key, player] : PlayersManager::players.Entries()) soldier(key, player->transform());
  for (const auto& [key, npc] : NpcManager::npcs.Entries()) soldier(key, npc->transform());
  // The bounds are fixed for the blast, but each vehicle reached draws its own strength between
  // them.
  const auto [low, high] = VehicleBlastStrength(type, weaponID);
  for (const auto& [key, vehicle] : VehiclesManager::vehicles.Entries()) {
    const Vector3 aim = vehicle->transform().position() + Vector3::up;
    const float distance = Vector3::Distance(origin, aim);
    if (distance >= radius) continue;
    if (InSight(origin, aim, distance, radius, key) || distance <= POINT_BLANK)
      list += ExplosionPayload::ListLine(key, ExplosionDamage(radius, distance, Random::Range(low, high)));
  }
  return list;
}

float GameUtility::CalculateSoundDelay(const Vector3& position) {
  const GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  // Without an active camera there is no distance to measure, so the sound is not delayed.
  // Otherwise 686 m give 2 s, and the cap takes over from 3430 m.
  if (!camera) return 0.f;
  return std::min(Vector3::Distance(position, camera->transform().position()) / SPEED_OF_SOUND, MAX_SOUND_DELAY);
}

// The parameters are held by value because the coroutine resumes after its wait, when a caller's
// variables may be gone. Only the push follows the wait, and it needs nothing but position and
// radius.
Routine GameUtility::CreateExplosion(DamageType type, Vector3 position, float radius) {
  const bool vehicle = type == DamageType::vehicleExplosion;
  DamageType effect = vehicle ? DamageType::vehicleExplosion : DamageType::grenade;
  // The ray starts half a metre up and is 1 m long, so a shell gets its own effect only with
  // something at most 0.5 m below it; otherwise it shows the grenade effect, as launcher rounds
  // do.
  if (type == DamageType::shell && Physics::Raycast(position + Vector3::up * 0.5f, Vector3::down, 1.f))
    effect = DamageType::shell;
  const float closeRange = vehicle ? 50.f : 30.f;
  bool close = false;
  float delay = 0.f;
  GameManager* match = GameManager::Instance;
  if (const Camera* camera = match ? match->activeCamera.get() : nullptr) {
    const float distance = Vector3::Distance(position, camera->transform().position());
    PlayerControl* local = PlayerControl::Local;
    // For a local player on foot, e grows from 0 at 20 m to 20 at no distance. At 5 m it is 15:
    // ring pitch 2.05, muffling 1.5, and 0.75 added to the suppression already there.
    if (distance < 20.f && local && !local->IsInVehicle()) {
      const float e = 20.f - distance;
      if (AudioSource* ring = match->earRing.get()) ring->pitch = 1.9f + 0.01f * e;
      match->muffleSound = 0.1f * e;
      if (PlayerHUD* hud = local->GetPlayerHud()) hud->suppressAmount += 0.05f * e;
    }
    // The shake reaches farther and also affects a player in a vehicle: 10 m give 2.
    if (distance < 50.f && local) local->camShake = 0.05f * (50.f - distance);
    close = distance < closeRange;
    delay = std::min(distance / SPEED_OF_SOUND, MAX_SOUND_DELAY);
  }

  GameLibrary* library = GameLibrary::Instance;
  if (Object* flash = library ? library->GetExplosion(effect) : nullptr) {
    flash->transform().SetPositionAndRotation(position, Quaternion::LookRotation(Vector3::up));
    flash->SetActive(true);
    if (flash->transform().childCount() > 0)
      if (AudioSource* sound = flash->transform().GetChild(0)->gameObject().GetComponent<AudioSource>()) {
        sound->clip = vehicle ? AnyOf(library->explosionSound, 3, 3) : AnyOf(library->explosionSound, 0, 2);
        sound->pitch = Random::Range(0.95f, 1.05f) * Time::timeScale;
        sound->PlayDelayed(delay);
      }
  }
  // A second layer for a close camera, heard up to 100 m for a vehicle and 60 m otherwise. It
  // starts after a fixed time, not one derived from the distance.
  if (close && library)
    if (AudioSource* layer = CreateSoundAtPoint(AnyOf(library->explosionSound, 4, 5), position, 1.f,
                                                Time::timeScale, 2.f * closeRange))
      layer->PlayDelayed(vehicle ? 1.5f : 0.5f);
  co_await Wait(PUSH_DELAY);
  ExplosionForce(position, radius);
}

namespace {
// Goes by the root object's name, which must also be the registry key; a name that is not
// registered counts as not dead.
bool IsDeadSoldier(const std::string& rootName) {
  if (StringUtil::Contains(rootName, "NPC")) {
    const NpcControl* npc = NpcManager::GetNpc(rootName);
    return npc && npc->health <= 0;
  }
  if (StringUtil::Contains(rootName, "Player")) {
    const PlayerControl* player = PlayersManager::GetPlayer(rootName);
    return player && player->Health() <= 0;
  }
  return false;
}
}  // namespace

void GameUtility::ExplosionForce(const Vector3& position, float radius) {
  GameManager* match = GameManager::Instance;
  std::array<Collider*, GameManager::EXPLOSION_ALLOC_SIZE> fallback{};
  std::span<Collider*> found = match ? std::span<Collider*>(match->explosionAlloc) : std::span<Collider*>(fallback);
  const int count = Physics::OverlapSphereNonAlloc(position, radius, found,
                                                   ~LayerMask::GetMask({"Bullet", "Body", "Default"}));
  // Only this blast's colliders: the buffer's later slots still hold an earlier one's.
  for (int i = 0; i < count; ++i) {
    Collider* collider = found[i];
    Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
    if (!body) continue;
    const Object& root = collider->transform().root().gameObject();
    float force = 0.f, lift = 0.f;
    // The root decides the kind, so a collider on a part of a vehicle counts as the vehicle. A
    // living soldier fits neither of the first two cases and is pushed by his mass, like loose
    // objects.
    if (root.CompareTag("Vehicle")) {
      force = static_cast<float>(Random::RangeInclusive(800, 999));
      lift = 20.f;
    } else if (IsDeadSoldier(root.name)) {
      force = static_cast<float>(Random::RangeInclusive(500, 599));
      lift = 20.f;
    } else if (body->mass() > 5.f) {
      force = static_cast<float>(Random::RangeInclusive(20, 39));
      lift = 5.f;
    } else {
      force = static_cast<float>(Random::RangeInclusive(10, 19));
      lift = 2.f;
    }
    body->AddExplosionForce(force, position, radius, lift, ForceMode::Impulse);
  }
  const MapManager* map = MapManager::Instance;
  if (!map) return;
  for (const MapManager::Flag& flag : map->flags) {
    Cloth* cloth = flag.flagCloth.get();
    if (!cloth || !cloth->enabled()) continue;
    const Vector3 away = cloth->transform().position() - position;
    const float distance = away.magnitude();
    if (distance >= FLAG_GUST_REACH) continue;
    const Vector3 direction = distance > 0.00001f ? away / distance : Vector3::zero;
    // The gust ignores the blast's radius and weakens in a straight line over its own 20 m: at 5 m
    // it is 100 * (1 - 0.25) = 75.
    cloth->externalAcceleration = direction * (FLAG_GUST * (1.f - distance / FLAG_GUST_REACH));
  }
}

void GameUtility::CreateBulletNoise(GameLibrary::BulletNoiseType noise, const Vector3& position) {
  const GameLibrary* library = GameLibrary::Instance;
  if (!library) return;
  const bool crack = noise == GameLibrary::BulletNoiseType::crack;
  const GameLibrary::Clips& clips = crack ? library->bulletRicochet : library->bulletImpactDirt;
  // Also keeps the last index passed to AnyOf from becoming -1.
  if (clips.empty()) return;
  const float pitch = crack ? Time::timeScale : Random::Range(1.f, 1.1f) * Time::timeScale;
  if (AudioSource* source = CreateSoundAtPoint(AnyOf(clips, 0, static_cast<int>(clips.size()) - 1), position,
                                               NOISE_VOLUME, pitch, NOISE_RADIUS))
    source->Play();
}

// These are the types with a radius above 1 in GetDamageRadius; a new explosive type belongs in
// both.
bool GameUtility::IsExplosion(DamageType type) {
  return type == DamageType::launcher || type == DamageType::grenade || type == DamageType::shell ||
         type == DamageType::vehicleExplosion;
}

// Sets every property the callers care about, because a pooled source may still hold those of its
// last use. The caller has to start it, with Play or PlayDelayed.
AudioSource* GameUtility::CreateSoundAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume,
                                             float pitch, float radius) {
  GameLibrary* library = GameLibrary::Instance;
  AudioSource* source = library ? library->GetAudioSource() : nullptr;
  if (!source) return nullptr;
  source->clip = std::move(clip);
  source->pitch = pitch;
  source->volume = volume;
  source->minDistance = MIN_DISTANCE_SHARE * radius;
  source->maxDistance = radius;
  source->transform().SetPosition(position);
  return source;
}

void GameUtility::CreateDebrisNoise(MaterialType materialType, Vector3 position) {
  const GameLibrary* library = GameLibrary::Instance;
  if (materialType == MaterialType::none || !library) return;
  std::shared_ptr<AudioClip> clip;
  float pitch = Time::timeScale;
  if (materialType == MaterialType::brick) {
    // Brick and wood share one list: slots 0 to 3 are for brick, 4 to 8 for wood.
    clip = AnyOf(library->debrisSounds, 0, 3);
    pitch *= Random::Range(0.5f, 0.51f);
  } else if (materialType == MaterialType::wood) {
    clip = AnyOf(library->debrisSounds, 4, 8);
    pitch *= Random::Range(0.7f, 0.71f);
  }
  // Metal takes its source all the same and starts it without a clip.
  if (AudioSource* source = CreateSoundAtPoint(std::move(clip), position, DEBRIS_VOLUME, pitch, DEBRIS_RADIUS))
    source->Play();
}
