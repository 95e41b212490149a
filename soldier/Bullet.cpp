/*
 * Flies a pooled bullet from launch to first contact and turns that contact into damage messages
 * and marks. Enabling it resets the flight and finds the shooter from the object's name, so name
 * and position must be set before activation. Each physics step then measures the distances that
 * near misses, splashes and damage fall-off use, and ends flights that go too far or last too
 * long. A contact sends damage from the shooter's own device, while marks and sounds depend on the
 * camera's distance.
 */
#include "soldier/Bullet.h"

#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "match/ExplosionPayload.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerCallOuts.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/Weapon.h"

namespace {
constexpr std::string_view NAME_PREFIX = "Bullet:";
constexpr float WATER_LEVEL = -0.05f;
// Seconds of flight before the bullet is put away, even if it has not reached its range.
constexpr float MAX_FLIGHT = 4.f;
// Squared distances from the camera.
constexpr float NEAR_MISS_RANGE = 100.f;
// Squares of 50 m here, then 80 m and 30 m for the next two.
constexpr float PRECISION_RANGE = 2500.f;
constexpr float EFFECT_RANGE = 6400.f;
constexpr float DIRT_SOUND_RANGE = 900.f;

bool IsMarksmanRifle(int weaponID) {
  return weaponID == static_cast<int>(WeaponModel::M1Garand) || weaponID == static_cast<int>(WeaponModel::Kar98k);
}

bool IsBody(const Object& root) {
  return root.CompareTag("Player") || root.CompareTag("NPC") || root.CompareTag("RemotePlayer");
}

const Camera* ActiveCamera() {
  const GameManager* match = GameManager::Instance;
  return match ? match->activeCamera.get() : nullptr;
}

// Saturates instead of wrapping when a value goes into a message byte: 300 becomes 255 and -1
// becomes 0.
uint8_t Byte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

// Damage 34 gives 34 / 5 = 6, so the roll is 34 to 39. Below 5 the integer division gives 0 and
// the damage is returned unrolled.
int Bullet::Roll(int damage) { return damage / 5 > 0 ? Random::Range(damage, damage + damage / 5) : damage; }

// The product is cut, not rounded: a roll of 39 at factor 0.5 gives 19.
int Bullet::FallOffDamage(int rolled, int weaponID, float fallOff) {
  return IsMarksmanRifle(weaponID) ? rolled : static_cast<int>(static_cast<float>(rolled) * fallOff);
}

// A bonus of 40 at 50 m is halved to 20. The cap of 0.95 keeps the factor from reaching zero or
// going negative at long range.
int Bullet::HeadBonus(int h, float traveledDist) {
  return static_cast<int>(static_cast<float>(h) * (1.f - std::min(traveledDist / 100.f, 0.95f)));
}

// The sum is made in 64 bits so that a huge damage cannot overflow before the clamp; 240 + 49
// gives 255.
int Bullet::ReportedDamage(int damage, int headBonus) {
  return std::clamp(static_cast<long long>(damage) + headBonus, 0LL, 255LL);
}

// Must stay in step with Roll, whose upper bound is excluded: damage 34 rolls 39 at most, and with
// the head bonus of 49 that makes 88.
int Bullet::MaxReportedDamage(int damage) {
  const int highestRoll = damage / 5 > 0 ? damage + damage / 5 - 1 : damage;
  return ReportedDamage(highestRoll, MAX_HEAD_BONUS);
}

// Linear in the squared distance, so a bullet 5 m away (25) still adds 0.75. The caller keeps the
// distance below the near-miss range, which keeps the result positive.
float Bullet::NearMissSuppression(float playerDist) { return 1.f - playerDist / NEAR_MISS_RANGE; }

bool Bullet::HostileTo(const std::string& localTeam, const PlayerControl* shooter, const NpcControl* botShooter) {
  if (shooter && shooter->team == localTeam) return false;
  if (botShooter && botShooter->team == localTeam) return false;
  return true;
}

void Bullet::DisableMe() {
  if (Rigidbody* body = bulletRigid.get()) {
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
  }
  // Drops a delayed call left by a ricochet, which could otherwise end the bullet's next flight
  // early.
  CancelInvoke("DisableMe");
  gameObject().SetActive(false);
}

void Bullet::DisableOrBounce(bool bounce) {
  // During the delay of up to a quarter second the bullet keeps moving, but further contacts are
  // ignored because the first one is already marked as handled.
  if (bounce && Random::RangeInclusive(0, 9) == 5) {
    Invoke("DisableMe", [this] { DisableMe(); }, Random::Range(0.f, 0.25f));
    return;
  }
  DisableMe();
}

void Bullet::OnEnable() {
  // The object is reused, so whatever the last flight left behind must be cleared here, including
  // the scales that Grow changed and the last shooter.
  ricochet = hitWater = hit_ = false;
  timer = 0.f;
  _initedPos = transform().position();
  transform().SetLocalScale(LAUNCH_SCALE);
  if (Object* tracer = bulletGraphic.get()) tracer->transform().SetLocalScale(Vector3::one);
  _myPlayer = nullptr;
  _myNpc = nullptr;
  const std::string& name = gameObject().name;
  // The shooter's key is what follows the prefix: "Bullet:Player 7" gives "Player 7". The whole
  // name then decides whether players or bots are searched.
  const std::string shooter = StringUtil::StartsWith(name, NAME_PREFIX) ? name.substr(NAME_PREFIX.size()) : "";
  if (StringUtil::Contains(name, "Player")) _myPlayer = PlayersManager::GetPlayer(shooter);
  if (StringUtil::Contains(name, "NPC")) _myNpc = NpcManager::GetNpc(shooter);
  if (const Camera* camera = ActiveCamera()) {
    playerDist = (camera->transform().position() - transform().position()).sqrMagnitude();
    PrecisionRule();
  }
}

// Applies to bullets of every damage type within 50 m of the camera. The mode check avoids setting
// the same mode again at each step.
void Bullet::PrecisionRule() {
  Rigidbody* body = bulletRigid.get();
  if (body && playerDist < PRECISION_RANGE && body->collisionDetectionMode != CollisionDetectionMode::ContinuousDynamic)
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
}

void Bullet::FixedUpdate() {
  Transform& pose = transform();
  // Straight-line distance from the launch point, not the length of the path; range, fall-off and
  // head bonus all use it.
  traveledDist = Vector3::Distance(pose.position(), _initedPos);
  Rigidbody* body = bulletRigid.get();
  // A bullet almost at rest has no usable direction, so it keeps its last rotation.
  if (body && body->velocity().sqrMagnitude() >= 1e-10f) pose.SetRotation(Quaternion::LookRotation(body->velocity()));

  PlayerControl* local = PlayerControl::Local;
  const Camera* camera = ActiveCamera();
  if (camera && local) {
    playerDist = (camera->transform().position() - pose.position()).sqrMagnitude();
    const GameLibrary* library = GameLibrary::Instance;
    const bool freeFly = library && library->IsFreeFlyCamera();
    // At most one crack per flight: the flag is set on the first near miss. The timer leaves out
    // the first moments after launch, and a free-flying camera hears none.
    if (!ricochet && timer > 0.02f && !freeFly && playerDist < NEAR_MISS_RANGE &&
        HostileTo(local->team, _myPlayer.get(), _myNpc.get())) {
      ricochet = true;
      GameUtility::CreateBulletNoise(GameLibrary::BulletNoiseType::crack, pose.position());
      // Someone in a vehicle hears the crack but is not suppressed.
      if (!local->IsInVehicle())
        if (PlayerHUD* hud = local->GetPlayerHud()) hud->suppressAmount += NearMissSuppression(playerDist);
    }
    PrecisionRule();
  }

  // Only a device that reports this bullet's hits widens it; the tracer grows for the local
  // player's own shots alone, which also guarantees Grow a shooter to read.
  if (_myPlayer && _myPlayer.get() == local)
    Grow(true);
  else if (_myNpc && _myNpc->imServer)
    Grow(false);

  if (!hitWater && pose.position().y < WATER_LEVEL && playerDist < EFFECT_RANGE) ShowSplash(pose.position());

  // Returning here keeps the timeout below from putting the bullet away twice in one step.
  if (traveledDist > range) {
    DisableMe();
    return;
  }
  timer += Time::fixedDeltaTime;
  if (timer > MAX_FLIGHT) DisableMe();
}

// Widens x and y and leaves the length alone. The tracer gains 2.5 a second, or 1 when aiming
// through more than 2x magnification. The bullet itself gains 0.25 a second from 0.2 up to about
// 0.5, which takes some 1.2 s. With `tracer` set, `_myPlayer` must not be null.
void Bullet::Grow(bool tracer) {
  const float step = Time::fixedDeltaTime;
  if (Object* graphic = bulletGraphic.get(); graphic && tracer) {
    const PlayerCombat* combat = _myPlayer->GetPlayerCombat();
    const InventoryItem* held = combat ? combat->GetCurrLocalInventory() : nullptr;
    const bool scoped = combat && combat->aiming && held && held->weapon && held->weapon->magnification > 2.f;
    const float g = scoped ? 2.f : 5.f;
    Vector3 scale = graphic->transform().localScale();
    scale.x += 0.5f * g * step;
    scale.y += 0.5f * g * step;
    graphic->transform().SetLocalScale(scale);
  }
  Vector3 own = transform().localScale();
  if (own.x < 0.5f) {
    own.x += 0.25f * step;
    own.y += 0.25f * step;
    transform().SetLocalScale(own);
  }
}

void Bullet::ShowSplash(Vector3 at) {
  // Set before the effect is fetched, so a flight asks for a splash once even when none is
  // available.
  hitWater = true;
  GameLibrary* library = GameLibrary::Instance;
  Object* splash = library ? library->GetBulletImpactWater() : nullptr;
  if (!splash) return;
  splash->transform().SetPositionAndRotation({at.x, 0.05f, at.z}, Quaternion::Euler(-90.f, 0.f, 0.f));
  splash->SetActive(true);
}

int Bullet::RollDamage() const {
  const int rolled = Roll(damage);
  const GameLibrary* library = GameLibrary::Instance;
  // The curve is read at the share of 300 m travelled: 150 m reads it at 0.5. Without a library
  // the roll stays whole.
  const float fallOff = library ? library->bulletDamageFallOff.Evaluate(traveledDist / 300.f) : 1.f;
  return FallOffDamage(rolled, weaponID, fallOff);
}

void Bullet::OnCollisionEnter(const Collision& collision) {
  // A collision without contact points does not use up the flight's one hit, so a later one can
  // still count.
  if (hit_ || collision.contacts.empty()) return;
  hit_ = true;
  const ContactPoint& contact = collision.contacts.front();
  if (damageType == DamageType::launcher || damageType == DamageType::shell) {
    Burst(contact.point);
    DisableMe();
    return;
  }
  // Without a match there is nobody to report to, so the bullet leaves only its mark.
  if (!GameManager::Instance) {
    if (GameLibrary* library = GameLibrary::Instance)
      if (Object* impact = library->GetBulletImpactDefault()) {
        impact->transform().SetPositionAndRotation(contact.point + contact.normal * 0.02f,
                                                   Quaternion::LookRotation(contact.normal));
        impact->SetActive(true);
      }
    DisableMe();
    return;
  }
  // The contact's own collider tells which part was struck, which the head check needs; the
  // collision's collider is the fallback.
  Collider* other = contact.otherCollider ? contact.otherCollider : collision.collider;
  Transform* hitTransform = other ? &other->transform() : collision.transform;
  if (!hitTransform) {
    DisableMe();
    return;
  }
  // The root object carries the tag and name by which the struck soldier is looked up.
  Object& root = hitTransform->root().gameObject();
  const bool head = other && StringUtil::Contains(other->gameObject().name, "Head");
  const std::string& name = gameObject().name;
  bool ownHit = false;
  if (StringUtil::Contains(name, "Player")) {
    ownHit = _myPlayer && _myPlayer.get() == PlayerControl::Local;
    PlayerBulletHit(root, head, RollDamage());
  } else if (StringUtil::Contains(name, "NPC")) {
    BotBulletHit(root, head, RollDamage());
  }
  Impact(collision, root, ownHit);
}

void Bullet::PlayerBulletHit(Object& root, bool head, int rolled) {
  PlayerControl* shooter = _myPlayer.get();
  // Other devices fly copies of the same bullet; stopping them here keeps one hit from being
  // reported several times.
  if (!shooter || shooter != PlayerControl::Local) return;
  const int bonus = head ? HeadBonus(Random::RangeInclusive(25, 49), traveledDist) : 0;
  uint32_t target = 0;
  uint8_t isNpc = 0;
  if (root.CompareTag("RemotePlayer")) {
    if (const PlayerControl* player = PlayersManager::GetPlayer(root.name)) target = player->netId();
  } else if (root.CompareTag("NPC")) {
    if (const NpcControl* npc = NpcManager::GetNpc(root.name)) {
      target = npc->netId();
      isNpc = 1;
    }
  }
  // Zero means that no soldier was found, as for a wall, and nothing is sent.
  if (!target) return;
  shooter->SendCommand(&PlayerControl::CmdDamageEntities, static_cast<uint8_t>(DamageType::bullet), Byte(weaponID),
                       Byte(ReportedDamage(rolled, bonus)), target, isNpc, std::string(head ? "1" : "0"));
}

void Bullet::BotBulletHit(Object& root, bool head, int rolled) {
  NpcControl* shooter = _myNpc.get();
  if (!shooter) return;
  uint32_t target = 0;
  uint8_t isNpc = 0;
  int bonus = 0;
  // Bots are looked up before players. The head bonus of 15 to 29 goes to bot targets only and
  // does not shrink with distance; a player struck in the head gets the head flag alone.
  if (const NpcControl* npc = NpcManager::GetNpc(root.name)) {
    target = npc->netId();
    isNpc = 1;
    if (head) bonus = Random::RangeInclusive(15, 29);
  } else if (const PlayerControl* player = PlayersManager::GetPlayer(root.name)) {
    target = player->netId();
  }
  if (!target || !shooter->imServer) return;
  shooter->SendRpc(&NpcControl::RpcDamageEntities, static_cast<uint8_t>(DamageType::bullet), Byte(weaponID),
                   Byte(ReportedDamage(rolled, bonus)), target, isNpc, std::string(head ? "1" : "0"));
}

// Sends the burst point and the explosion's damage as a payload. The net id in the message is the
// shooter's own, with 0 for a player and 1 for a bot, and not that of a victim as in a bullet hit.
void Bullet::Burst(Vector3 at) {
  const bool ownRound = _myPlayer && _myPlayer.get() == PlayerControl::Local;
  const bool botRound = _myNpc && _myNpc->imServer;
  if (!ownRound && !botRound) return;
  const std::string payload =
      ExplosionPayload::Write(at, GameUtility::GetExplosionDamage(at, damageType, weaponID));
  const auto type = static_cast<uint8_t>(damageType);
  if (ownRound) {
    PlayerControl& shooter = *_myPlayer;
    shooter.SendCommand(&PlayerControl::CmdDamageEntities, type, Byte(weaponID), Byte(damage), shooter.netId(),
                        uint8_t{0}, payload);
  } else {
    _myNpc->SendRpc(&NpcControl::RpcDamageEntities, type, Byte(weaponID), Byte(damage), _myNpc->netId(), uint8_t{1},
                    payload);
  }
}

void Bullet::Impact(const Collision& collision, Object& root, bool ownHit) {
  const ContactPoint& contact = collision.contacts.front();
  const bool body = IsBody(root);
  // The shooter sees the mark of an own hit at any distance; others see it within 80 m.
  if (playerDist < EFFECT_RANGE || ownHit) {
    GameLibrary* library = GameLibrary::Instance;
    Object* impact = !library ? nullptr : body ? library->GetBulletImpactBlood() : library->GetBulletImpactDefault();
    if (!body && playerDist < DIRT_SOUND_RANGE)
      GameUtility::CreateBulletNoise(GameLibrary::BulletNoiseType::dirt, transform().position());
    if (contact.point.y > WATER_LEVEL) {
      if (impact) {
        // Lifted 2 cm along the normal so that the mark does not sink into the surface.
        impact->transform().SetPositionAndRotation(contact.point + contact.normal * 0.02f,
                                                   Quaternion::LookRotation(contact.normal));
        impact->SetActive(true);
      }
    } else if (!hitWater && contact.point.y > -1.f) {
      ShowSplash(contact.point);
    }
  }
  // Bodies stop the bullet at once; only other surfaces can let it ricochet.
  DisableOrBounce(!body);
}
