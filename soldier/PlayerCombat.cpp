#include "soldier/PlayerCombat.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "match/GameLibrary.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
// The template of a held kind and model: none for a model the list does not hold.
const Prefab* PropTemplate(const std::vector<Prefab>& props, int model) {
  if (model < 0 || static_cast<size_t>(model) >= props.size() || !props[model].valid()) return nullptr;
  return &props[model];
}
}  // namespace

void PlayerCombat::Setup() {
  currentInventoryItem = -1;
  inventory.clear();
  Transform& player = transform();
  if (player.childCount() > 1) {
    weaponCam = &player.GetChild(1)->gameObject();
    if (weaponCam->transform().childCount() > 0) weaponTransform = &weaponCam->transform().GetChild(0)->gameObject();
  }
  if (isOwned() && weaponTransform && weaponTransform->transform().childCount() > 0)
    weaponHolderAnim = weaponTransform->transform().GetChild(0)->gameObject().GetComponent<Animator>();
  gunMask = ~LayerMask::GetMask({"Player", "Bullet", "Body"});
  if (PlayerControl* player = playerControl.get()) {
    player->callOuts.isAiming = [this] { return aiming; };
    player->callOuts.recoilPitch = [this] { return recoilSpring.x; };
  }
}

void PlayerCombat::UpdateCombat() {
  isShooting -= Time::deltaTime;
  if (!weaponTransform) return;
  CheckInventoryProp();
}

InventoryItem* PlayerCombat::GetCurrLocalInventory() {
  if (currentInventoryItem < 0 || static_cast<size_t>(currentInventoryItem) >= inventory.size()) return nullptr;
  return &inventory[currentInventoryItem];
}

void PlayerCombat::ClearInventoryProp() {
  if (inventoryProp) {
    Object* prop = inventoryProp->weapon ? &inventoryProp->weapon->gameObject()
                   : inventoryProp->gadget ? &inventoryProp->gadget->gameObject()
                                           : nullptr;
    if (prop) Object::Destroy(prop);
  }
  inventoryProp.reset();
}

void PlayerCombat::CheckInventoryProp() {
  const PlayerControl* player = playerControl.get();
  CharacterGraphics* soldier = player ? player->GetCharacterGraphics() : nullptr;
  if (!soldier || !soldier->GetCharacterObject()) {
    ClearInventoryProp();
    return;
  }
  if (!inventoryProp) {
    inventoryProp = MakeInventoryProp();
    return;
  }
  const bool sameKind = static_cast<int>(inventoryProp->type) == currInventoryType;
  const int heldModel = inventoryProp->weapon   ? static_cast<int>(inventoryProp->weapon->model)
                        : inventoryProp->gadget ? static_cast<int>(inventoryProp->gadget->model)
                                                : -1;
  if (!sameKind || heldModel != currWeaponID) ClearInventoryProp();
}

std::optional<InventoryItem> PlayerCombat::MakeInventoryProp() {
  const GameLibrary* library = GameLibrary::Instance;
  Object* holder = playerControl->GetCharacterGraphics()->GetGunHolder();
  if (!library || !holder) return std::nullopt;
  const bool weapon = currInventoryType == static_cast<int>(InventoryType::weapon);
  const bool gadget = currInventoryType == static_cast<int>(InventoryType::gadget);
  if (!weapon && !gadget) return std::nullopt;
  const Prefab* prop = PropTemplate(weapon ? library->weaponsProp : library->gadgetsProp, currWeaponID);
  if (!prop) {
    const std::pair<int, int> held{currInventoryType, currWeaponID};
    if (refusedProp_ != held)
      Log::Warning("[PlayerCombat] " + name() + " holds " + std::to_string(currWeaponID) + " of kind " +
                   std::to_string(currInventoryType) + ", which has no hand prop; none is shown.");
    refusedProp_ = held;
    return std::nullopt;
  }
  Object* made = Object::Instantiate(prop->name, transform().position(), Quaternion::identity, &holder->transform());
  if (!made) return std::nullopt;
  InventoryItem item;
  if (weapon) {
    item.type = InventoryType::weapon;
    item.weapon = made->GetComponent<Weapon>();
    if (Weapon* w = item.weapon.get()) {
      w->FixWeaponPosition();
      w->_player = playerControl.get();
      playerControl->dontExpose = w->model == WeaponModel::Welrod;
    }
  } else {
    item.type = InventoryType::gadget;
    item.gadget = made->GetComponent<Gadget>();
    if (Gadget* g = item.gadget.get()) {
      g->FixGadgetPosition();
      g->_player = playerControl.get();
    }
  }
  // The owner sees its first-person item; the prop only casts the soldier's shadow.
  if (isOwned())
    for (Renderer* renderer : made->GetComponentsInChildren<Renderer>(true))
      renderer->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  return item;
}
