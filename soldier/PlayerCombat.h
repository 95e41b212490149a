#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "soldier/InventoryItem.h"

class Animator;
class Object;
class PlayerControl;

// The combat controller of a player object: on the owner the inventory and the held item,
// on every copy the hand prop (the held item's third-person model in the soldier's hand),
// kept in step with the held kind and model that the owner reports.
class PlayerCombat : public NetworkBehaviour {
 public:
  Ref<PlayerControl> playerControl;
  // Aiming down the sights (owner).
  bool aiming = false;
  // The trigger timer: the held item fires while it is 0 or more.
  float isShooting = 0.f;
  bool isReloading = false;
  // The held slot of `inventory`; -1 is empty hands.
  int currentInventoryItem = -1;
  // The owner's slots; empty on other copies.
  std::vector<InventoryItem> inventory;
  // The held kind (InventoryType) and model (WeaponModel or GadgetModel): the owner's own,
  // the transform text's on other copies.
  int currInventoryType = 0;
  int currWeaponID = 0;
  // The hand prop, when there is one.
  std::optional<InventoryItem> inventoryProp;
  // Above 0 while a grenade throw runs.
  int grenadeStates = 0;
  LayerMask gunMask;
  // The last shot's kick, decayed by the animation; the roll sway; the spread multiplier.
  Vector3 weaponKick;
  float swayZ = 0.f;
  float accuracy = 0.f;
  Vector2 recoilSpring;
  // Child 1 of the player object, the first-person weapon's root under it (child 0), and
  // on the owner the weapon holder on that root's child 0.
  Ref<Object> weaponCam;
  Ref<Object> weaponTransform;
  Ref<Animator> weaponHolderAnim;

  // Player set-up, on every copy.
  void Setup();
  // Every frame on every copy: the trigger timer and the hand prop.
  void UpdateCombat();
  // The held slot, or none when the inventory is empty or the hands are.
  InventoryItem* GetCurrLocalInventory();
  const std::optional<InventoryItem>& GetCurrInventoryProp() const { return inventoryProp; }
  // Destroys the hand prop's object and forgets it.
  void ClearInventoryProp();

 private:
  // Makes, keeps or replaces the hand prop for the held kind and model.
  void CheckInventoryProp();
  // Makes the prop for the held kind and model; none for a kind or model outside the asset
  // library's prop tables.
  std::optional<InventoryItem> MakeInventoryProp();
  // The held kind and model last refused, so a bad report is logged once, not every frame.
  std::optional<std::pair<int, int>> refusedProp_;
};
