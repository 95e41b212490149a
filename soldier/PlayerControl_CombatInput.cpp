// The owner's combat buttons, read each frame in play before the movement: the on-screen
// buttons, or the keys and mouse buttons bound to their names on desktop.
#include "engine/input/Input.h"
#include "engine/input/VirtualInput.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"

void PlayerControl::CombatButtons() {
  PlayerCombat* combat = playerCombat.get();
  if (!combat) return;
  combat->CombatControlUpdate();
  if (VirtualInput::GetButtonDown("Tab")) combat->SwitchFPSWeapon();
  if (IsInVehicle()) return;
  if (VirtualInput::GetButtonDown("E")) combat->ToggleAim();
  if (VirtualInput::GetButton("Q")) combat->Shoot();
  if (VirtualInput::GetButtonDown("R")) combat->Reload();
  if (VirtualInput::GetButtonDown("G")) combat->Grenade();
  if (VirtualInput::GetButtonDown("Gadget")) combat->SelectGadget();
  if (Input::GetKeyDown(KeyCode::Alpha0) && combat->currentInventoryItem != -1) combat->SelectInventory(-1);
  if (VirtualInput::GetButtonDown("X")) combat->SwitchFireMode();
}
