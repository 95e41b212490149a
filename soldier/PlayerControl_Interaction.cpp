// What the owner's soldier notices around it: the look ray that exposes enemies in view and
// notes obstacles before the weapon, the offers to pick up a weapon or enter a vehicle with
// their prompt, and on every copy near the camera the footsteps.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/VehicleControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/PlayersManager.h"
#include "soldier/MovementRules.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/Weapon.h"

namespace {
// ExposePlayers runs on the owner's slow tick and leaves its findings in exposeTimer,
// obstacleTimer and interactionItem. InteractionControl then runs every owner frame, shows a new
// offer as the prompt and withdraws it once it no longer holds. Since Update runs the slow tick
// first, a fresh offer appears in the same frame. FootStep stands apart and uses only the
// soldier's speed and ground.
constexpr float LOOK_RAY = 2000.f;
constexpr float OBSTACLE_DISTANCE = 2.f;
constexpr float OBSTACLE_TIME = 0.6f;
constexpr float EXPOSE_TIME = 5.f;
constexpr float WEAPON_REACH = 2.f;
constexpr float VEHICLE_REACH = 6.f;
// The prompt's picture of a vehicle among the other icons.
constexpr size_t VEHICLE_ICON = 2;
constexpr float MAX_FOOTSTEP_SPEED = 10.f;
constexpr float STILL_SPEED = 0.1f;
constexpr float CONCRETE_VOLUME = 1.f;
constexpr float DIRT_VOLUME = 0.4f;
constexpr float STEP_RATTLE_VOLUME = 0.6f;

void ShowPrompt(CanvasGroup& prompt, bool shown) {
  // The input flags change together with the alpha, so an invisible prompt neither takes clicks
  // nor blocks what lies behind it.
  prompt.alpha = shown ? 1.f : 0.f;
  prompt.interactable = shown;
  prompt.blocksRaycasts = shown;
}

template <class List>
auto RandomClip(const List& clips) {
  // The list must not be empty, as there is no valid index then; both callers test this first.
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

void PlayerControl::ExposePlayers() {
  if (IsInVehicle() || !ready) return;
  const GameManager* match = GameManager::Instance;
  const Camera* view = match ? match->activeCamera.get() : nullptr;
  // While aiming the ray starts at the weapon, otherwise at the active camera. With neither there
  // is no ray, but the offers below are still looked for.
  const Object* sights = playerCombat && playerCombat->aiming ? playerCombat->weaponTransform.get() : nullptr;
  const Transform* from = sights ? &sights->transform() : view ? &view->transform() : nullptr;
  RaycastHit hit;
  if (from && Physics::Raycast(from->position(), from->forward(), hit, LOOK_RAY, playerMask)) {
    // Slightly longer than the owner's half-second tick, so the timer still has 0.1 left when the
    // next ray renews it and does not lapse while the soldier faces a wall.
    if (hit.distance < OBSTACLE_DISTANCE) obstacleTimer = OBSTACLE_TIME;
    // The ray may hit any part of a body, but the names and tags tested here belong to its root
    // object.
    const Object* seen = hit.transform ? &hit.transform->root().gameObject() : nullptr;
    if (seen && StringUtil::Contains(seen->name, "Player")) {
      if (PlayerControl* player = PlayersManager::GetPlayer(seen->name)) player->exposeTimer = EXPOSE_TIME;
    } else if (seen && seen->tag == "NPC") {
      if (NpcControl* npc = NpcManager::GetNpc(seen->name)) npc->exposeTimer = EXPOSE_TIME;
    }
  }

  const Vector3 here = transform().position();
  // Each weapon in reach replaces the one before, so the last in the list is offered, not the
  // nearest.
  if (match)
    for (const Ref<Weapon>& weapon : match->droppedWeapons)
      if (weapon && Vector3::Distance(weapon->transform().position(), here) < WEAPON_REACH)
        interactionItem = std::make_shared<InteractionItem>(InteractionItem{InteractionType::pickWeapon, weapon, {}});
  // A vehicle in reach comes before any weapon.
  if (VehicleControl* vehicle = GameUtility::GetClosestVehicle(here);
      vehicle && Vector3::Distance(vehicle->transform().position(), here) < VEHICLE_REACH)
    interactionItem = std::make_shared<InteractionItem>(InteractionItem{InteractionType::driveVehicle, {}, vehicle});
}

void PlayerControl::InteractionControl() {
  // Dropping the offer here also hides the prompt, at the end of this same call.
  if (!ready) interactionItem = nullptr;
  CanvasGroup* prompt = playerHUD ? playerHUD->interactionButtonCanvas.get() : nullptr;
  // This compares the offers as pointers. Each slow tick builds a new offer, even for the same
  // weapon, so the prompt is refilled at that rate and not every frame.
  if (interactionItem && interactionItem != lastInteractionItem) {
    // Holding on to the shown offer keeps its memory in use, so a later one cannot get the same
    // address and pass for it.
    lastInteractionItem = interactionItem;
    if (prompt) {
      ShowPrompt(*prompt, true);
      const Transform& button = prompt->transform();
      // The prompt's first child is the picture and its second the label. If either is missing,
      // the rest still works.
      Image* picture = button.childCount() > 0 ? button.GetChild(0)->gameObject().GetComponent<Image>() : nullptr;
      Text* label = button.childCount() > 1 ? button.GetChild(1)->gameObject().GetComponent<Text>() : nullptr;
      const GameLibrary* library = GameLibrary::Instance;
      if (const Weapon* weapon = interactionItem->weapon.get()) {
        const auto model = static_cast<size_t>(weapon->model);
        if (picture && library && model < library->weaponVector.size()) picture->sprite = library->weaponVector[model];
        if (label) {
          label->text = GameUtility::GetWeaponNiceName(static_cast<int>(weapon->model));
          label->alignment = TextAnchor::MiddleLeft;
        }
      } else if (const VehicleControl* vehicle = interactionItem->vehicle.get()) {
        if (picture && library && VEHICLE_ICON < library->otherVectors.size())
          picture->sprite = library->otherVectors[VEHICLE_ICON];
        if (label) {
          label->text = EnumName(vehicle->vehicleModel);
          label->alignment = TextAnchor::MiddleCenter;
        }
      }
    }
  }

  if (interactionItem) {
    const Vector3 here = transform().position();
    const InteractionItem& offer = *interactionItem;
    // Checked every frame, so the prompt goes without waiting for the next slow tick. At exactly 2
    // units a weapon is neither offered nor withdrawn, because both comparisons are strict. Taking
    // a seat ends a vehicle offer at any distance.
    const bool gone =
        offer.type == InteractionType::pickWeapon
            ? !offer.weapon || Vector3::Distance(offer.weapon->transform().position(), here) > WEAPON_REACH
            : !offer.vehicle || Vector3::Distance(offer.vehicle->transform().position(), here) > VEHICLE_REACH ||
                  IsInVehicle();
    if (gone) interactionItem = nullptr;
  }
  // Full alpha marks a prompt that is showing, so it is hidden once and not rewritten every frame.
  if (!interactionItem && prompt && prompt->alpha >= 1.f) ShowPrompt(*prompt, false);
}

void PlayerControl::FootStep() {
  const float speed = std::min(myRigidVel.magnitude(), MAX_FOOTSTEP_SPEED);
  // Counts down even while the soldier stands still, so after a long enough pause the first step
  // sounds at once.
  footstepRate -= Time::deltaTime;
  AudioSource* source = footstep.get();
  const GameLibrary* library = GameLibrary::Instance;
  if (speed <= STILL_SPEED || footstepRate > 0.f) return;
  // Set before the checks for a source and a library, so the rhythm is the same whether or not a
  // sound can be played. The speed is capped at 10, which also limits how far a very fast soldier
  // can change the interval.
  footstepRate = MovementRules::FootstepInterval(speed);
  if (!source || !library) return;
  source->pitch = Random::Range(0.95f, 1.05f) * Time::timeScale;
  const bool concrete = groundType == "concrete";
  // Ground other than "concrete" uses the stone clips, played at the lower dirt volume.
  const GameLibrary::Clips& steps = concrete ? library->footstepConcrete : library->footstepStone;
  if (!steps.empty()) source->PlayOneShot(RandomClip(steps), concrete ? CONCRETE_VOLUME : DIRT_VOLUME);
  if (!library->weaponRattle.empty()) source->PlayOneShot(RandomClip(library->weaponRattle), STEP_RATTLE_VOLUME);
}
