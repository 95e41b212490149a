#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/RateWindow.h"
#include "soldier/ArmsShared.h"
#include "soldier/InventoryItem.h"

class Animator;
class Grenade;
class AudioSource;
class Object;
class PlayerControl;

// The combat controller of a player object: on the owner the inventory built from the class
// loadout, the held item and what the fire, aim, reload, fire-mode and grenade inputs make
// of it, the view, spread and recoil; on every copy the hand prop (the held item's
// third-person model in the soldier's hand), kept in step with the held kind and model that
// the owner reports; and the shot and grenade messages with which the other copies replay
// the owner's shots and throws.
class PlayerCombat : public NetworkBehaviour {
 public:
  // Replayed numbers beyond these are refused: positions, speeds and spins no throw makes.
  static constexpr float MAX_COORDINATE = 100000.f;
  static constexpr float MAX_THROW_SPEED = 200.f;
  static constexpr float MAX_ANGLE = 1000.f;
  // Grenade commands the host relays in one life.
  static constexpr int MAX_GRENADES_PER_LIFE = 2;

  // What a grenade throw text carries after the thrower's name.
  struct GrenadeThrow {
    Vector3 position;
    Vector3 eulerAngles;
    Vector3 velocity;
    Vector3 torque;
  };

  Ref<PlayerControl> playerControl;
  // Aiming down the sights (owner).
  bool aiming = false;
  // The trigger timer: the held item fires while it is 0 or more.
  float isShooting = 0.f;
  bool isReloading = false;
  // A bolt-action rifle aimed works its bolt at the next trigger, not right after the shot.
  bool manualBoltAction = true;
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
  // The first-person throwing arms, shown only during a throw.
  Ref<Animator> handsAnim;
  // 0 none, 1 wind-up, 2 arms shown and throwing.
  int grenadeStates = 0;
  // The owner's close weapon sounds (low shot layer, reload, bolt, switch) and this copy's report.
  Ref<AudioSource> gunSoundSub;
  Ref<AudioSource> gunSoundClose;
  LayerMask gunMask;
  // The last shot's kick, decayed by the animation; the roll sway; the spread multiplier.
  Vector3 weaponKick;
  float swayZ = 0.f;
  float accuracy = 0.f;
  // Recoil in degrees: x pitch (upward), y yaw.
  Vector2 recoilSpring;
  // Child 1 of the player object, the first-person weapon's root under it (child 0), and
  // on the owner the weapon holder on that root's child 0.
  Ref<Object> weaponCam;
  Ref<Object> weaponTransform;
  Ref<Animator> weaponHolderAnim;

  // ---- rules ----
  // The throw strength for the camera pivot's pitch in degrees (0..360, level 0, down positive).
  static int ThrowStrength(float pitch);
  // The slot "Tab" holds: 1 after 0, else 0.
  static int NextWeaponSlot(int held);
  static std::string GrenadeThrowText(std::string_view thrower, const GrenadeThrow& grenadeThrow);
  // None for fewer than five lines or a line 1 to 4 that is no finite vector within range.
  static std::optional<GrenadeThrow> ReadGrenadeThrow(std::string_view text);
  // The unit direction of a shot text; none when it is no finite vector of sensible length.
  static std::optional<Vector3> ReadShotDirection(std::string_view text);

  // Player set-up, on every copy.
  void Setup();
  // The owner's deploy: a fresh inventory from the class loadout.
  void InitializeInventory();
  // Every frame on every copy: the trigger timer, the held item's shot step, the hand prop.
  void UpdateCombat();
  // The owner's input step, before the buttons: field of view, spread and recoil recovery.
  void CombatControlUpdate();
  // Holds slot `id`, or nothing for -1 or a slot the inventory does not have.
  void SelectInventory(int id);
  void HoldNothing();
  void SwitchFPSWeapon();
  void SelectGadget();
  void PickTheWeaponUp(Weapon& weapon);
  void ToggleAim();
  // The fire input, every frame it is held.
  void Shoot();
  bool CanShoot() const;
  void Reload();
  void SwitchFireMode();
  void Grenade();
  void StopGunSound();
  // A shot's report `delay` seconds from now, or none pending. The soldier keeps it rather
  // than the item that fired: a distant soldier's prop is hidden with its model, and a shot
  // fired just before its soldier died or switched is heard all the same.
  void ScheduleReport(ArmsShared::Report shot, float delay);
  void CancelReport();
  // The held slot, or none when the inventory is empty or the hands are.
  InventoryItem* GetCurrLocalInventory();
  const InventoryItem* GetCurrLocalInventory() const;
  const std::optional<InventoryItem>& GetCurrInventoryProp() const { return inventoryProp; }
  // Destroys the hand prop's object and forgets it.
  void ClearInventoryProp();
  int GrenadeCount() const;
  void SetGrenadeCount(int value);

  void CmdGrenade(const std::string& text);
  void CmdShoot(uint8_t type, const std::string& text);
  void RpcGrenade(const std::string& text);
  void RpcShoot(uint8_t type, const std::string& text);
  const CallTable& networkCalls() const override;

 private:
  bool IsLocal() const;
  // Makes, keeps or replaces the hand prop for the held kind and model.
  void CheckInventoryProp();
  // Makes the prop for the held kind and model; none for a kind or model outside the asset
  // library's prop tables.
  std::optional<InventoryItem> MakeInventoryProp();
  void DestroyInventoryContent(InventoryItem& item);
  // A first-person item of the asset library's list, resting under the weapon holder.
  template <class Item>
  Item* CreateFirstPersonItem(const std::vector<Prefab>& templates, int model, std::string_view kind);
  std::optional<InventoryItem> CreateWeaponItem(int model, std::optional<std::string_view> data);
  std::optional<InventoryItem> CreateGadgetItem(int model);
  Routine ThrowGrenade();
  // Spawns the grenade of this player's team at the camera pivot's throw point.
  ::Grenade* MakeGrenade(Vector3 at);
  void PlaySwitchSound(float volume);
  // The fire rate of the item in the hand prop, for the host's limit on shot commands.
  int PropFireRate() const;

  // The held kind and model last refused, so a bad report is logged once, not every frame.
  std::optional<std::pair<int, int>> refusedProp_;
  // On the host: shot commands in the last second.
  RateWindow shotCommands_{1, 1.0};
  // On the host: grenade commands relayed in the life that `grenadeLife_` deaths began.
  int grenadeLife_ = 0;
  int grenadesThisLife_ = 0;
};
