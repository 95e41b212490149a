/*
 * Runs a thrown grenade from fuse to blast and steers the on-screen warning that goes with it.
 * Start makes the warning icon for a live grenade near the camera; each frame Update counts the
 * fuse down and, until it ends, moves, turns and fades that icon. When the fuse ends, a grenade
 * that is not a dummy reports its damage through the local player's object and destroys itself,
 * and disabling or destroying it takes the icon along. isDummy has to be cleared before Start
 * runs, or no icon is made.
 */
#include "soldier/Grenade.h"

#include <algorithm>
#include <cmath>

#include "bots_vehicles/NpcControl.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/ExplosionPayload.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"

namespace {
// Checked once in Start, so a grenade that starts farther off gets no icon even if it later lands
// close by.
constexpr float INDICATOR_BIRTH_RANGE = 62500.f;  // squared: 250 m
constexpr float INDICATOR_RANGE = 50.f;
constexpr float EXTRA_FALL = 9.41f;
constexpr float EDGE_X = 200.f;
constexpr float EDGE_Y = 70.f;

const Camera* ActiveCamera() {
  const GameManager* match = GameManager::Instance;
  return match ? match->activeCamera.get() : nullptr;
}
}  // namespace

Vector3 Grenade::IndicatorPoint(float angle, Vector3 projected, int width, int height) {
  if (angle > 40.f) return {static_cast<float>(width / 2), EDGE_Y, 0.f};
  // On a 1920 by 1080 screen x stays within 200 to 1720 and y within 70 to 1010. std::clamp needs
  // its low bound not above its high one, so the screen must be at least 400 by 140.
  return {std::clamp(projected.x, EDGE_X, static_cast<float>(width) - EDGE_X),
          std::clamp(projected.y, EDGE_Y, static_cast<float>(height) - EDGE_Y), projected.z};
}

void Grenade::Start() {
  const Camera* camera = ActiveCamera();
  const GameLibrary* library = GameLibrary::Instance;
  if (isDummy || grenadeIcon || !camera || !library) return;
  if ((camera->transform().position() - transform().position()).sqrMagnitude() > INDICATOR_BIRTH_RANGE) return;
  Transform* parent = GameManager::Instance->_iconsParent.get();
  Object* icon = Object::Instantiate(library->grenadeIndicatorPrefab.name, {0.f, -100.f, 0.f}, Quaternion::identity,
                                     parent);
  if (!icon) return;
  grenadeIcon = icon;
  // Placed in pixels from the screen's bottom left, as the warning's point is reckoned.
  RectTransform& rect = RectTransform::Of(*icon);
  rect.SetAnchorMin(Vector2::zero);
  rect.SetAnchorMax(Vector2::zero);
  if (icon->transform().childCount() > 0) grenadeIconArrow = &icon->transform().GetChild(0)->gameObject();
  grenadeIconCG = icon->GetComponent<CanvasGroup>();
  const size_t index = static_cast<size_t>(model);
  if (icon->transform().childCount() > 2 && index < library->grenadeVector.size())
    if (Image* image = icon->transform().GetChild(2)->gameObject().GetComponent<Image>())
      image->sprite = library->grenadeVector[index];
}

void Grenade::Update() {
  timer -= Time::deltaTime;
  // The flag lets the blast go out once even if Update runs again before the object is gone. An
  // expired dummy stays until something else removes it.
  if (timer <= 0.f) {
    if (!_explosionSent) {
      _explosionSent = true;
      if (!isDummy) SendExplosion();
    }
    return;
  }
  UpdateIndicator();
}

void Grenade::UpdateIndicator() {
  const Camera* camera = ActiveCamera();
  Object* icon = grenadeIcon.get();
  if (!camera || !icon) return;
  const Transform& eye = camera->transform();
  const Vector3 toGrenade = transform().position() - eye.position();
  const float distance = toGrenade.magnitude();
  if (distance > INDICATOR_RANGE) {
    icon->SetActive(false);
    return;
  }
  icon->SetActive(true);
  const Vector3 spot = transform().position() + Vector3::down * 2.f;
  const Vector3 target = IndicatorPoint(Vector3::Angle(eye.forward(), spot - eye.position()),
                                        camera->WorldToScreenPoint(spot), Screen::width, Screen::height);
  RectTransform& rect = RectTransform::Of(*icon);
  rect.SetAnchoredPosition(
      Vector2::Lerp(rect.anchoredPosition(), Vector2(target.x, target.y), Mathf::Clamp01(Time::deltaTime * 20.f)));
  const float c = Mathf::Clamp01(1.f - distance / INDICATOR_RANGE);
  const int steps = Screen::height / 480;
  // Integer steps by screen height: 0.5 below 480, 1 from 480 to 959, and 2 from 960 up, where
  // 2160 would otherwise give 4.
  const float u = Screen::height < 480 ? 0.5f : static_cast<float>(std::min(steps, 2));
  if (Object* arrow = grenadeIconArrow.get()) {
    float w = Vector3::Angle(eye.forward(), toGrenade);
    // The angle is unsigned, 0 to 180, so the right axis tells the sides apart: a grenade straight
    // to the left reads 90 and becomes 270.
    if (Vector3::Angle(eye.right(), toGrenade) > 90.f) w = 360.f - w;
    arrow->transform().SetLocalEulerAngles({0.f, 0.f, 90.f - w});
    arrow->transform().SetLocalScale(Vector3::one * (u * c));
  }
  if (CanvasGroup* fade = grenadeIconCG.get()) fade->alpha = c;
}

void Grenade::SendExplosion() {
  if (PlayerControl* local = PlayerControl::Local) {
    const Vector3 at = transform().position();
    const std::string payload =
        ExplosionPayload::Write(at, GameUtility::GetExplosionDamage(at, DamageType::grenade, static_cast<int>(model)));
    const NpcControl* bot = theBotOwner.get();
    const PlayerControl* owner = theOwner.get();
    // A bot's id goes before the owner's, and the local player's is used when neither is set; the
    // flag sent after it tells whether the id is a bot's.
    const uint32_t target = bot ? bot->netId() : owner ? owner->netId() : local->netId();
    local->SendCommand(&PlayerControl::CmdDamageEntities, static_cast<uint8_t>(DamageType::grenade),
                       static_cast<uint8_t>(model), uint8_t{0}, target, static_cast<uint8_t>(bot ? 1 : 0), payload);
  } else if (theBotOwner) {
    Log::Warning("[Grenade] " + theBotOwner->name() + "'s grenade burst with no local player to report it.");
  }
  Object::Destroy(&gameObject());
}

void Grenade::FixedUpdate() {
  Rigidbody* body = _rigid.get();
  if (body && !body->isKinematic()) body->SetVelocity(body->velocity() + Vector3::down * (EXTRA_FALL * Time::fixedDeltaTime));
}

void Grenade::OnDisable() { DestroyIndicator(); }
void Grenade::OnDestroy() { DestroyIndicator(); }

void Grenade::DestroyIndicator() {
  // Clearing the reference below makes a second call, from OnDestroy after OnDisable, do nothing.
  if (Object* icon = grenadeIcon.get()) Object::Destroy(icon);
  grenadeIcon = nullptr;
}
