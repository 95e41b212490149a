#pragma once
#include "engine/core/Ref.h"
#include "match/SharedTypes.h"

class Gadget;
class Grenade;
class Weapon;

// One slot of a soldier's inventory, or the item in its hand: a weapon, a gadget or
// grenades. A new one is an empty weapon slot.
struct InventoryItem {
  InventoryType type = InventoryType::weapon;
  Ref<Weapon> weapon;
  Ref<Gadget> gadget;
  Ref<Grenade> grenade;
  int amount = 0;
};
