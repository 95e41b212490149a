/*
 * Takes a bullet from one of two pools, places and activates it, fills in its shot data and
 * launches it with a single impulse.
 */
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/Bullet.h"

void GameUtility::FireBullet(const Vector3& position, const Vector3& direction, DamageType type, int damage, int speed,
                             float range, int weaponID, std::string_view shooterName, bool localPlayer) {
  GameLibrary* library = GameLibrary::Instance;
  // Without the library, or when the chosen pool has no bullet to give, the shot is silently
  // dropped.
  Bullet* bullet = !library ? nullptr : localPlayer ? library->GetBulletClient() : library->GetBulletScene();
  if (!bullet) return;
  Object& object = bullet->gameObject();
  object.name = "Bullet:" + std::string(shooterName);
  object.transform().SetPositionAndRotation(position, Quaternion::LookRotation(direction));
  object.SetActive(true);
  // All five values are written on each shot, since a reused bullet may still carry those of its
  // last one.
  bullet->range = range;
  bullet->damage = damage;
  bullet->speed = speed;
  bullet->weaponID = weaponID;
  bullet->damageType = type;
  Rigidbody* body = bullet->bulletRigid.get();
  // The impulse also scales with the length of `direction`, so a unit vector gives exactly
  // `speed`.
  if (body) body->AddForce(direction * static_cast<float>(speed), ForceMode::Impulse);
  if (!GameManager::Instance) {
    // Half the launch size, not half of what a reused bullet had last time.
    object.transform().SetLocalScale(Bullet::LAUNCH_SCALE * 0.5f);
    if (body) {
      body->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
      body->interpolation = RigidbodyInterpolation::Interpolate;
    }
  }
}
