/*
 * Handles what a soldier holds and fires: it builds the inventory from the class loadout, switches
 * items, times aiming, shots and throws, and relays shots and grenades to the other peers. The
 * owner's inputs start countdowns and routines that the per-frame updates play out. A shot or
 * throw travels as text to the server, which checks it, limits its rate or number and sends it on
 * for the copies to replay. The held item's kind and model link both sides, as the hand prop is
 * rebuilt when they change. Setup must run before the inventory is used.
 */
#include "soldier/PlayerCombat.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "frontend/ClassAndLoadouts.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/Grenade.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerVehicle.h"
#include "soldier/Weapon.h"

namespace {
constexpr float FOV_SPEED = 15.f;
constexpr float RECOIL_RECOVERY = 10.f;
constexpr float THROW_FUSE = 3.f;
constexpr float COPY_LIFETIME = 2.5f;
constexpr float COPY_FUSE = 999.f;
constexpr float GRENADE_SPIN = 15.f;
// Shot directions are near unit length: the aim plus a little spread.
constexpr float MAX_SHOT_LENGTH = 10.f;

// The template of a held kind and model: none for a model the list does not hold.
const Prefab* PropTemplate(const std::vector<Prefab>& props, int model) {
  if (model < 0 || static_cast<size_t>(model) >= props.size() || !props[model].valid()) return nullptr;
  return &props[model];
}

std::string OneDecimal(const Vector3& v) {
  return NumberText::Fixed(v.x, 1) + "," + NumberText::Fixed(v.y, 1) + "," + NumberText::Fixed(v.z, 1);
}

// Also refuses NaN, since a comparison with NaN is false.
bool Within(const Vector3& v, float limit) {
  return std::abs(v.x) <= limit && std::abs(v.y) <= limit && std::abs(v.z) <= limit;
}

// A grenade slot gives null, so callers neither show, hide nor destroy an object for it.
Object* ItemObject(const InventoryItem& item) {
  if (Weapon* weapon = item.weapon.get()) return &weapon->gameObject();
  if (Gadget* gadget = item.gadget.get()) return &gadget->gameObject();
  return nullptr;
}

const Prefab* GrenadeTemplate(const std::string& team) {
  const GameLibrary* library = GameLibrary::Instance;
  const size_t model = team == "Red" ? 1 : 0;
  if (!library || model >= library->grenades.size() || !library->grenades[model].valid()) return nullptr;
  return &library->grenades[model];
}
}  // namespace

// Ids follow the component's message order.
const CallTable& PlayerCombat::networkCalls() const {
  static const auto calls = NetworkCalls<PlayerCombat>()
                                .Command(1, "CmdGrenade", &PlayerCombat::CmdGrenade)
                                .Command(2, "CmdShoot", &PlayerCombat::CmdShoot)
                                .ClientRpc(3, "RpcGrenade", &PlayerCombat::RpcGrenade)
                                .ClientRpc(4, "RpcShoot", &PlayerCombat::RpcShoot);
  return calls;
}

// ---- rules ----

int PlayerCombat::ThrowStrength(float pitch) {
  // Pitch arrives as an Euler angle from 0 to 360, so the level view wraps: 5 and 355 both give 5.
  // From 10 to 60 the throw is weakest at 3, and the rest, such as 300 or exactly 350, gives 8.
  if (pitch >= 10.f && pitch <= 60.f) return 3;
  if (pitch < 10.f || pitch > 350.f) return 5;
  return 8;
}

// Slot 1, a gadget or grenade slot and -1 for empty hands all lead back to slot 0.
int PlayerCombat::NextWeaponSlot(int held) { return held == 0 ? 1 : 0; }

std::string PlayerCombat::GrenadeThrowText(std::string_view thrower, const GrenadeThrow& grenadeThrow) {
  return std::string(thrower) + "\n" + OneDecimal(grenadeThrow.position) + "\n" + OneDecimal(grenadeThrow.eulerAngles) +
         "\n" + OneDecimal(grenadeThrow.velocity) + "\n" + OneDecimal(grenadeThrow.torque);
}

std::optional<PlayerCombat::GrenadeThrow> PlayerCombat::ReadGrenadeThrow(std::string_view text) {
  const std::vector<std::string> lines = StringUtil::Split(text, '\n');
  if (lines.size() < 5) return std::nullopt;
  std::array<Vector3, 4> values;
  constexpr std::array<float, 4> LIMITS = {MAX_COORDINATE, MAX_ANGLE, MAX_THROW_SPEED, MAX_THROW_SPEED};
  for (size_t i = 0; i < values.size(); ++i) {
    const std::optional<Vector3> value = GameUtility::GetStringVector(lines[i + 1]);
    if (!value || !Within(*value, LIMITS[i])) return std::nullopt;
    values[i] = *value;
  }
  return GrenadeThrow{values[0], values[1], values[2], values[3]};
}

std::optional<Vector3> PlayerCombat::ReadShotDirection(std::string_view text) {
  const std::optional<Vector3> direction = GameUtility::GetStringVector(text);
  if (!direction) return std::nullopt;
  const float length = direction->magnitude();
  // Written as a negated test so that a NaN length is refused along with a near-zero one, which
  // the division below could not turn into a direction. A length of 2 passes and comes back as 1.
  if (!(length > 1e-5f) || length > MAX_SHOT_LENGTH) return std::nullopt;
  return *direction / length;
}

// ---- set-up and inventory ----

bool PlayerCombat::IsLocal() const { return playerControl && playerControl.get() == PlayerControl::Local; }

// Every copy gets the view objects and the ray mask, while the inventory is built for the owner
// alone. The view objects come first because CreateFirstPersonItem hangs items under them, and the
// saved class is read before the loadout that depends on it.
void PlayerCombat::Setup() {
  currentInventoryItem = -1;
  inventory.clear();
  Transform& player = transform();
  if (player.childCount() > 1) {
    weaponCam = &player.GetChild(1)->gameObject();
    if (weaponCam->transform().childCount() > 0) weaponTransform = &weaponCam->transform().GetChild(0)->gameObject();
  }
  gunMask = ~LayerMask::GetMask({"Player", "Bullet", "Body"});
  if (!isOwned()) return;
  if (weaponTransform && weaponTransform->transform().childCount() > 0)
    weaponHolderAnim = weaponTransform->transform().GetChild(0)->gameObject().GetComponent<Animator>();
  if (SettingsStore::HasKey("MyClass"))
    if (const std::optional<ClassRole> role = ParseClassRole(SettingsStore::GetString("MyClass")))
      playerControl->myClass = *role;
  InitializeInventory();
}

void PlayerCombat::DestroyInventoryContent(InventoryItem& item) {
  if (Weapon* weapon = item.weapon.get()) Object::Destroy(&weapon->gameObject());
  if (Gadget* gadget = item.gadget.get()) Object::Destroy(&gadget->gameObject());
  if (::Grenade* grenade = item.grenade.get()) Object::Destroy(&grenade->gameObject());
}

// Slot order matters: primary at 0, sidearm at 1, then the gadget if there is one, then grenades.
// NextWeaponSlot and PickTheWeaponUp count on the first two. An item that cannot be made ends the
// list early with what was already added.
void PlayerCombat::InitializeInventory() {
  for (InventoryItem& item : inventory) DestroyInventoryContent(item);
  inventory.clear();
  if (!playerControl) return;
  const std::string role = EnumName(playerControl->myClass);
  const std::optional<int> primary = NumberText::ParseInt(ClassAndLoadouts::ClassGet(role, "primary").value_or(""));
  const std::optional<int> sidearm = NumberText::ParseInt(ClassAndLoadouts::ClassGet(role, "sidearm").value_or(""));
  if (!primary || !sidearm) {
    Log::Error("[PlayerCombat] the " + role + " loadout names no primary or sidearm weapon; no inventory.");
    return;
  }
  const std::optional<std::string> gadgetText = ClassAndLoadouts::ClassGet(role, "gadget");
  // A missing or unreadable gadget becomes -1 and its slot is left out without an error, unlike
  // the two weapons, which must both be named.
  const int gadget = gadgetText ? NumberText::ParseInt(*gadgetText).value_or(-1) : -1;
  for (const int model : {*primary, *sidearm}) {
    std::optional<InventoryItem> item = CreateWeaponItem(model, std::nullopt);
    if (!item) return;
    inventory.push_back(*item);
  }
  if (gadget >= 0) {
    std::optional<InventoryItem> item = CreateGadgetItem(gadget);
    if (!item) return;
    inventory.push_back(*item);
  }
  InventoryItem grenades;
  grenades.type = InventoryType::grenade;
  grenades.amount = 2;
  inventory.push_back(grenades);
}

// Makes the item under the animated holder, or under weaponTransform when there is no holder
// animator, and resets its local pose so that it follows the holder exactly. It stays inactive
// until SelectInventory shows it. Null means the model, the holder or the component was missing,
// and the callers pass that on as an empty optional.
template <class Item>
Item* PlayerCombat::CreateFirstPersonItem(const std::vector<Prefab>& templates, int model, std::string_view kind) {
  const Prefab* made = PropTemplate(templates, model);
  Object* holder = weaponHolderAnim ? &weaponHolderAnim->gameObject() : weaponTransform.get();
  Object* object = made && holder ? Object::Instantiate(made->name, holder->transform().position(),
                                                        Quaternion::identity, &holder->transform())
                                  : nullptr;
  Item* item = object ? object->GetComponent<Item>() : nullptr;
  if (!item) {
    Log::Error("[PlayerCombat] no " + std::string(kind) + " of model " + std::to_string(model) +
               "; the inventory stops there.");
    return nullptr;
  }
  object->transform().SetLocalEulerAngles(Vector3::zero);
  object->transform().SetLocalPosition(Vector3::zero);
  object->SetActive(false);
  item->_player = playerControl.get();
  item->GetAmmoRef();
  return item;
}

std::optional<InventoryItem> PlayerCombat::CreateWeaponItem(int model, std::optional<std::string_view> data) {
  const GameLibrary* library = GameLibrary::Instance;
  Weapon* weapon = library ? CreateFirstPersonItem<Weapon>(library->weapons, model, "weapon") : nullptr;
  if (!weapon) return std::nullopt;
  weapon->GetAttachments();
  // The text "5/30" sets ammo to 5 and mag to 30. The counts are written after the weapon's set-up
  // so that they win over its own values; text that does not read as two integers leaves those
  // values alone.
  if (data) {
    const std::vector<std::string> counts = StringUtil::Split(*data, '/');
    if (counts.size() == 2)
      if (const auto ammo = NumberText::ParseInt(counts[0]), mag = NumberText::ParseInt(counts[1]); ammo && mag) {
        weapon->ammo = *ammo;
        weapon->mag = *mag;
      }
  }
  InventoryItem item;
  item.type = InventoryType::weapon;
  item.weapon = weapon;
  return item;
}

std::optional<InventoryItem> PlayerCombat::CreateGadgetItem(int model) {
  const GameLibrary* library = GameLibrary::Instance;
  Gadget* gadget = library ? CreateFirstPersonItem<Gadget>(library->gadgets, model, "gadget") : nullptr;
  if (!gadget) return std::nullopt;
  InventoryItem item;
  item.type = InventoryType::gadget;
  item.gadget = gadget;
  return item;
}

InventoryItem* PlayerCombat::GetCurrLocalInventory() {
  if (currentInventoryItem < 0 || static_cast<size_t>(currentInventoryItem) >= inventory.size()) return nullptr;
  return &inventory[currentInventoryItem];
}

const InventoryItem* PlayerCombat::GetCurrLocalInventory() const {
  return const_cast<PlayerCombat*>(this)->GetCurrLocalInventory();
}

int PlayerCombat::GrenadeCount() const {
  int count = 0;
  for (const InventoryItem& item : inventory)
    if (item.type == InventoryType::grenade) count = item.amount;
  return count;
}

void PlayerCombat::SetGrenadeCount(int value) {
  for (InventoryItem& item : inventory)
    if (item.type == InventoryType::grenade) item.amount = std::clamp(value, 0, 10);
}

// ---- holding ----

void PlayerCombat::PlaySwitchSound(float volume) {
  const GameLibrary* library = GameLibrary::Instance;
  AudioSource* sub = gunSoundSub.get();
  if (!library || !sub || library->weaponSwitch.empty()) return;
  sub->PlayOneShot(library->weaponSwitch[Random::Range(0, static_cast<int>(library->weaponSwitch.size()))], volume);
}

// Puts away what is shown, then brings out slot id; -1 or an index out of range leaves the hands
// empty. The new item is made active after the loop, so selecting the slot already held runs its
// pull-out again. CanShoot refuses fire while that animation plays.
void PlayerCombat::SelectInventory(int id) {
  currentInventoryItem = id;
  bool anyGadget = false;
  for (InventoryItem& item : inventory) {
    anyGadget = anyGadget || item.gadget;
    Object* object = ItemObject(item);
    if (!object || !object->activeSelf()) continue;
    Animator* anim = item.weapon ? item.weapon->_anim.get() : item.gadget->_anim.get();
    if (anim && anim->isInitialized()) {
      // Rewinds to idle and applies the pose at once with a zero-length update, while the object
      // is still active. Otherwise it could come back later in the middle of a cut-off animation.
      anim->Play((item.weapon ? EnumName(item.weapon->model) : EnumName(item.gadget->model)) + "_Idle", 0, 0.f);
      anim->Update(0.f);
    }
    object->SetActive(false);
  }
  if (PlayerHUD* hud = playerControl ? playerControl->GetPlayerHud() : nullptr)
    if (Button* gadgetButton = hud->gadgetButton.get())
      gadgetButton->transform().SetLocalScale(anyGadget ? Vector3::one : Vector3::zero);
  if (Animator* rig = playerControl ? playerControl->_camAnim.get() : nullptr; rig && rig->isInitialized())
    rig->Play("Idle", 0, 0.f);
  if (AudioSource* sub = gunSoundSub.get()) sub->Stop();
  PlaySwitchSound(0.5f);

  InventoryItem* held = GetCurrLocalInventory();
  if (!held) return;
  Animator* holder = weaponHolderAnim.get();
  const bool holderReady = holder && holder->isInitialized();
  if (Weapon* weapon = held->weapon.get()) {
    weapon->gameObject().SetActive(true);
    if (holderReady) holder->Play(weapon->model == WeaponModel::MG42 ? "WeaponPulloutSlow" : "WeaponPullout", 0, 0.f);
  } else if (Gadget* gadget = held->gadget.get()) {
    gadget->gameObject().SetActive(true);
    const bool shoulder = gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust;
    if (holderReady) holder->Play(shoulder ? "WeaponPulloutShoulder" : "WeaponPulloutSlow", 0, 0.f);
  }
  if (CharacterGraphics* soldier = playerControl->GetCharacterGraphics()) soldier->UpdateHandPaint(held);
}

void PlayerCombat::HoldNothing() {
  if (currentInventoryItem != -1) SelectInventory(-1);
}

void PlayerCombat::SwitchFPSWeapon() {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  // In a seat the button asks for another seat.
  if (player->IsInVehicle()) {
    if (PlayerVehicle* seat = player->GetPlayerVehicle()) seat->VehicleSwitchGunner();
    return;
  }
  if (!inventory.empty()) SelectInventory(NextWeaponSlot(currentInventoryItem));
}

void PlayerCombat::SelectGadget() {
  for (size_t i = 0; i < inventory.size(); ++i)
    if (inventory[i].gadget) SelectInventory(static_cast<int>(i));
}

// Swaps a weapon from the world into its class's slot. The old one is handed to the match as a
// drop before it is destroyed, with the soldier's velocity plus one unit forward. The world weapon
// goes last because its model and counts are read on the way.
void PlayerCombat::PickTheWeaponUp(Weapon& weapon) {
  if (grenadeStates != 0 || isReloading || !playerControl) return;
  const size_t slot = weapon.weaponClass == Weapon::WeaponClass::primary ? 0 : 1;
  if (slot >= inventory.size()) return;
  if (Weapon* old = inventory[slot].weapon.get())
    if (GameManager* match = GameManager::Instance)
      match->AddDroppedWeapon(*old, playerControl->myRigidVel + transform().forward());
  DestroyInventoryContent(inventory[slot]);
  // Erasing here and inserting at the same index keeps primary at 0 and sidearm at 1.
  inventory.erase(inventory.begin() + static_cast<std::ptrdiff_t>(slot));
  const std::string data = std::to_string(weapon.ammo) + "/" + std::to_string(weapon.mag);
  std::optional<InventoryItem> item = CreateWeaponItem(static_cast<int>(weapon.model), data);
  if (item) inventory.insert(inventory.begin() + static_cast<std::ptrdiff_t>(slot), *item);
  SelectInventory(static_cast<int>(slot));
  Object::Destroy(&weapon.gameObject());
}

void PlayerCombat::StopGunSound() {
  if (AudioSource* report = gunSoundClose.get(); report && report->isPlaying()) report->Stop();
}

void PlayerCombat::ScheduleReport(ArmsShared::Report shot, float delay) {
  // The delayed call is registered by name, which is how CancelReport finds it. The lambda owns
  // its shot, since the caller's may be gone when the delay ends.
  Invoke(
      "GunSoundBegan",
      [this, shot = std::move(shot)] {
        // Only a weapon still in the hand has a trigger to end a loop; one hidden with its
        // model (a far copy's detail) has it all the same.
        if (Weapon* weapon = shot.looping.get(); weapon && weapon->gameObject().activeSelf())
          weapon->GunSoundBegan();
        else
          ArmsShared::PlayReport(*this, shot);
      },
      delay);
}

void PlayerCombat::CancelReport() { CancelInvoke("GunSoundBegan"); }

// ---- frame ----

void PlayerCombat::UpdateCombat() {
  // A countdown in seconds: Shoot sets it to 0.1 and RpcShoot to 0.5, so without fresh calls it
  // runs below 0 by itself.
  isShooting -= Time::deltaTime;
  if (!weaponTransform) return;
  if (IsLocal()) {
    if (InventoryItem* held = GetCurrLocalInventory()) {
      currInventoryType = static_cast<int>(held->type);
      if (Weapon* weapon = held->weapon.get()) {
        currWeaponID = static_cast<int>(weapon->model);
        isReloading = weapon->isReloading;
        weapon->WeaponShoot();
      } else if (Gadget* gadget = held->gadget.get()) {
        currWeaponID = static_cast<int>(gadget->model);
        isReloading = gadget->isReloading;
        gadget->GadgetShoot();
      } else {
        isReloading = false;
      }
    } else {
      isReloading = false;
    }
  }
  CheckInventoryProp();
}

void PlayerCombat::CombatControlUpdate() {
  PlayerControl* player = playerControl.get();
  if (!player || !IsLocal()) return;
  Camera* view = player->GetLocalCamera();
  float fov = view ? view->fieldOfView : player->camFov;
  // At 60 frames a second this is 0.25, so the zoom covers a quarter of the remaining way each
  // frame; the clamp stops a long frame from overshooting.
  const float step = Mathf::Clamp01(Time::deltaTime * FOV_SPEED);
  if (!player->IsInVehicle()) {
    if (const InventoryItem* held = GetCurrLocalInventory()) {
      const Weapon* weapon = held->weapon.get();
      const Gadget* gadget = held->gadget.get();
      // Magnification divides the field of view: 60 at 4 aims for 15. The clamp below keeps a
      // value under 1 from widening the view past normal.
      const float m = weapon ? weapon->magnification : gadget ? gadget->magnification : 1.f;
      float target = player->camFov;
      // Any of these ends aiming for good, not just for the frame, so the player has to press aim
      // again. The target then stays at the normal field of view.
      if ((weapon && weapon->overHeated) || player->running || player->obstacleTimer > 0.f || grenadeStates != 0 ||
          isReloading)
        aiming = false;
      else if (aiming)
        target = std::clamp(player->camFov / m, 0.f, player->camFov);
      fov = Mathf::Lerp(fov, target, step);

      const float s = Vector2(player->inputX, player->inputY).magnitude();
      // Full stick standing gives 1, crouched 0.75 and prone 0.5, and standing still falls to the
      // floor of 0.2. An MG42 that is not fired prone starts at 1 and reaches 3 at full stick.
      const float a = s - 0.25f * static_cast<float>(player->crouch);
      const bool mg42 = weapon && weapon->model == WeaponModel::MG42 && player->crouch != 2;
      const float spread = mg42 ? 1.f + 2.f * s : std::clamp(a, 0.2f, 1.f);
      accuracy = Mathf::Lerp(accuracy, spread, Mathf::Clamp01(Time::deltaTime));
      // Crawling keeps obstacleTimer above 0, which ends aiming here and makes CanShoot refuse
      // until the timer has run out.
      if (s > 0.25f && player->crouch == 2) player->obstacleTimer = 0.1f;
    }
  }
  recoilSpring = Vector2::MoveTowards(recoilSpring, Vector2::zero, Time::deltaTime * RECOIL_RECOVERY);
  if (view) {
    view->fieldOfView = fov;
    view->nearClipPlane = 0.1f;
  }
  // A narrow field of view, as through a scope, gets the lower detail bias; the player's default
  // returns as soon as the view widens to 20 or more.
  if (fov < 20.f)
    QualitySettings::lodBias = 0.5f;
  else if (QualitySettings::lodBias != player->defaultLodBias)
    QualitySettings::lodBias = player->defaultLodBias;
}

// Keeps the third-person prop in step with the kind and model held. A change takes two calls: one
// clears the old prop, the next makes the new one. Without a character object to hang it on, the
// prop is dropped.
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
  // The replayed shots' report and animation, while the soldier lives: a dead one's prop has
  // left its hand, and its trigger with it.
  if (sameKind && !IsLocal() && player->Health() > 0) {
    if (Weapon* weapon = inventoryProp->weapon.get()) weapon->WeaponShoot();
    if (Gadget* gadget = inventoryProp->gadget.get()) gadget->GadgetShoot();
  }
  const int heldModel = inventoryProp->weapon   ? static_cast<int>(inventoryProp->weapon->model)
                        : inventoryProp->gadget ? static_cast<int>(inventoryProp->gadget->model)
                                                : -1;
  if (!sameKind || heldModel != currWeaponID) ClearInventoryProp();
}

void PlayerCombat::ClearInventoryProp() {
  if (inventoryProp)
    if (Object* prop = ItemObject(*inventoryProp)) Object::Destroy(prop);
  inventoryProp.reset();
}

std::optional<InventoryItem> PlayerCombat::MakeInventoryProp() {
  const GameLibrary* library = GameLibrary::Instance;
  // Dereferenced without a test, so the caller has to make sure of player and graphics first, as
  // CheckInventoryProp does.
  Object* holder = playerControl->GetCharacterGraphics()->GetGunHolder();
  if (!library || !holder) return std::nullopt;
  const bool weapon = currInventoryType == static_cast<int>(InventoryType::weapon);
  const bool gadget = currInventoryType == static_cast<int>(InventoryType::gadget);
  if (!weapon && !gadget) return std::nullopt;
  const Prefab* prop = PropTemplate(weapon ? library->weaponsProp : library->gadgetsProp, currWeaponID);
  if (!prop) {
    const std::pair<int, int> held{currInventoryType, currWeaponID};
    // This runs again each frame while no prop exists, so the last refused pair is kept and the
    // warning is not repeated until a different pair is refused.
    if (refusedProp_ != held)
      Log::Warning("[PlayerCombat] " + name() + " holds " + std::to_string(currWeaponID) + " of kind " +
                   std::to_string(currInventoryType) + ", which has no hand prop; none is shown.");
    refusedProp_ = held;
    return std::nullopt;
  }
  Object* made = Object::Instantiate(prop->name, transform().position(), Quaternion::identity, &holder->transform());
  if (!made) return std::nullopt;
  InventoryItem item;
  // A new item brings its own exposure: only a Welrod in the hand hides its shots.
  playerControl->dontExpose = false;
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
  if (IsLocal())
    for (Renderer* renderer : made->GetComponentsInChildren<Renderer>(true))
      renderer->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
  return item;
}

// ---- inputs ----

void PlayerCombat::ToggleAim() {
  PlayerControl* player = playerControl.get();
  Camera* view = player ? player->GetLocalCamera() : nullptr;
  if (!view) return;
  // A sprint is ended first, here and through a command, so one press both stops the run and
  // raises the sight.
  if (player->running) {
    player->running = false;
    player->SendCommand(&PlayerControl::CmdRunning, int32_t{0});
  }
  if (player->running || player->obstacleTimer >= 0.f || !view->isActiveAndEnabled() ||
      view->gameObject().name == "_SceneCam" || isReloading)
    return;
  aiming = !aiming;
  PlaySwitchSound(0.3f);
}

bool PlayerCombat::CanShoot() const {
  const PlayerControl* player = playerControl.get();
  const InventoryItem* held = GetCurrLocalInventory();
  if (!player || !held || player->Health() <= 0 || player->obstacleTimer >= 0.f) return false;
  if (const Animator* holder = weaponHolderAnim.get(); holder && holder->isInitialized()) {
    // A blend between states counts as busy too, because the current state may still report the
    // one being left.
    if (holder->IsInTransition(0)) return false;
    const AnimatorStateInfo state = holder->GetCurrentAnimatorStateInfo(0);
    for (const char* busy : {"WeaponPullout", "WeaponPulloutSlow", "WeaponPulloutShoulder", "WeaponRun"})
      if (state.IsName(busy)) return false;
  }
  const Weapon* weapon = held->weapon.get();
  const Gadget* gadget = held->gadget.get();
  // Both counts are added, so a weapon with one of them at 0 still passes and a total of 0
  // refuses.
  const int rounds = weapon ? weapon->ammo + weapon->mag : gadget ? gadget->ammo + gadget->mag : 0;
  if (rounds <= 0 || (weapon && weapon->overHeated) || player->running || isReloading) return false;
  if (gadget && gadget->model == GadgetModel::Panzerfaust)
    if (const Animator* anim = gadget->_anim.get();
        anim && anim->isInitialized() && anim->GetCurrentAnimatorStateInfo(0).IsName("Panzerfaust_Deploy"))
      return false;
  return true;
}

void PlayerCombat::Shoot() {
  if (!playerControl) return;
  // Set even when the shot is refused below: MovementRules::Sprinting refuses while the fire timer
  // is 0 or more, so asking to fire breaks a sprint and a later call can go through.
  playerControl->tryingToAttack = 0.5f;
  if (GetCurrLocalInventory() && grenadeStates == 0 && CanShoot()) isShooting = 0.1f;
}

void PlayerCombat::Reload() {
  InventoryItem* held = GetCurrLocalInventory();
  if (!held || grenadeStates != 0) return;
  // Ends the trigger pull so that firing does not resume by itself after the reload.
  isShooting = 0.f;
  if (Weapon* weapon = held->weapon.get()) weapon->WeaponReload();
  if (Gadget* gadget = held->gadget.get()) gadget->GadgetReload();
}

void PlayerCombat::SwitchFireMode() {
  InventoryItem* held = GetCurrLocalInventory();
  Weapon* weapon = held ? held->weapon.get() : nullptr;
  if (!weapon || grenadeStates != 0) return;
  weapon->SwitchFireMode();
  isShooting = 0.f;
}

// Spends the grenade before the throw starts and disables the button at the last one. Waiting for
// grenadeStates to return to 0 keeps it to one throw at a time.
void PlayerCombat::Grenade() {
  const PlayerControl* player = playerControl.get();
  if (!player || grenadeStates != 0 || player->obstacleTimer >= 0.f || isReloading || GrenadeCount() <= 0) return;
  SetGrenadeCount(GrenadeCount() - 1);
  if (PlayerHUD* hud = player->GetPlayerHud())
    if (Button* button = hud->grenadeButton.get()) button->interactable = GrenadeCount() > 0;
  StartRoutine(ThrowGrenade());
}

::Grenade* PlayerCombat::MakeGrenade(Vector3 at) {
  const Prefab* made = GrenadeTemplate(playerControl->team);
  Object* object = made ? Object::Instantiate(made->name, at, Quaternion::identity) : nullptr;
  ::Grenade* grenade = object ? object->GetComponent<::Grenade>() : nullptr;
  if (grenade) grenade->theOwner = playerControl.get();
  return grenade;
}

// One throw in about 0.8 seconds: state 1 plays the body's animation for 0.2, state 2 shows the
// first-person arms, the grenade leaves at about 0.5, and state 0 frees the hands 0.3 later. A
// nonzero state also blocks aiming, firing, reloading and picking up weapons.
Routine PlayerCombat::ThrowGrenade() {
  PlayerControl& player = *playerControl;
  grenadeStates = 1;
  if (CharacterGraphics* soldier = player.GetCharacterGraphics(); soldier && soldier->IsAnimInitialized())
    soldier->GetAnimator()->CrossFadeInFixedTime("Throw", 0.1f);
  player.SendCommand(&PlayerControl::CmdCallAnimation, std::string("Throw"));
  co_await Wait(0.2f);
  grenadeStates = 2;
  Object* arms = handsAnim ? &handsAnim->gameObject() : nullptr;
  if (arms) arms->SetActive(true);
  // The arms were only just made active, and their animator may need a frame before it counts as
  // initialized and can play.
  co_await NextFrame();
  if (Animator* hands = handsAnim.get(); hands && hands->isInitialized()) hands->Play("FPV_Arms_Throw", 0, 0.f);
  co_await Wait(0.2f);
  player.camShake = 1.f;
  co_await Wait(0.1f);

  if (player.camParent) {
    const Transform& pivot = player.camParent->transform();
    RaycastHit hit;
    // With something solid within 2 units the grenade starts 0.25 short of it, so that it does not
    // appear inside or behind a wall. In the open it starts 2 ahead and half a unit to the left.
    const Vector3 at = Physics::Raycast(pivot.position(), pivot.forward(), hit, 2.f, gunMask)
                           ? hit.point - pivot.forward() * 0.25f
                           : pivot.position() + pivot.forward() * 2.f - pivot.right() * 0.5f;
    if (::Grenade* grenade = MakeGrenade(at)) {
      // Arms the thrower's own grenade. RpcGrenade leaves isDummy alone and sets the long fuse, so
      // the blast of this throw is reported from one peer.
      grenade->timer = THROW_FUSE;
      grenade->isDummy = false;
      const float s = static_cast<float>(ThrowStrength(pivot.eulerAngles().x));
      // Strength 5 gives 20 forward, 3 gives 12 and 8 gives 32, each with 0.5 to the right.
      const Vector3 throwVelocity = pivot.forward() * (4.f * s) + pivot.right() * 0.5f;
      const Vector3 torque = pivot.right() * s;
      if (Rigidbody* body = grenade->_rigid.get()) {
        body->SetVelocity(throwVelocity + player.myRigidVel);
        body->maxAngularVelocity = GRENADE_SPIN;
        body->AddTorque(torque, ForceMode::Impulse);
      }
      const GrenadeThrow thrown{grenade->transform().position(), grenade->transform().eulerAngles(), throwVelocity,
                                torque};
      SendCommand(&PlayerCombat::CmdGrenade, GrenadeThrowText(player.name(), thrown));
    }
  }
  co_await Wait(0.3f);
  grenadeStates = 0;
  if (arms) arms->SetActive(false);
}

// ---- messages ----

int PlayerCombat::PropFireRate() const {
  if (!inventoryProp) return 1;
  if (const Weapon* weapon = inventoryProp->weapon.get()) return weapon->fireRate;
  if (const Gadget* gadget = inventoryProp->gadget.get()) return gadget->fireRate;
  return 1;
}

void PlayerCombat::CmdGrenade(const std::string& text) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  // Parsed only to check it: the text itself is relayed as it came, and each receiver reads it
  // again.
  if (!ReadGrenadeThrow(text)) {
    Log::Warning("[Server][PlayerCombat] " + name() + " sent a grenade throw that does not read; not relayed.");
    return;
  }
  // A life ends with a death, which every copy counts.
  if (player->deathCount != grenadeLife_) {
    grenadeLife_ = player->deathCount;
    grenadesThisLife_ = 0;
  }
  if (grenadesThisLife_ >= MAX_GRENADES_PER_LIFE) {
    Log::Warning("[Server][PlayerCombat] " + name() + " throws more than " + std::to_string(MAX_GRENADES_PER_LIFE) +
                 " grenades in a life; not relayed.");
    return;
  }
  // Counted after the checks, so refused throws use up neither the allowance nor the player's
  // total.
  ++grenadesThisLife_;
  ++player->grenadesThrown;
  SendRpc(&PlayerCombat::RpcGrenade, text);
}

void PlayerCombat::CmdShoot(uint8_t type, const std::string& text) {
  PlayerControl* player = playerControl.get();
  if (!player || !ReadShotDirection(text)) return;
  // A held weapon fires at most its rate; a little more passes for the network's jitter.
  shotCommands_.SetLimit(static_cast<int>(static_cast<float>(PropFireRate()) * 1.5f) + 2);
  // A fire rate of 10 allows 10 * 1.5 + 2 = 17 shots in the window, and a rate of 1 allows 3.
  const RateWindow::Verdict verdict = shotCommands_.Count(Time::realtimeAsDouble);
  if (verdict == RateWindow::Verdict::dropFirst)
    Log::Warning("[Server][PlayerCombat] " + name() + " shoots faster than its weapon fires; the rest are dropped.");
  if (verdict != RateWindow::Verdict::accept) return;
  ++player->bulletsFired;
  SendRpc(&PlayerCombat::RpcShoot, type, text);
}

void PlayerCombat::RpcShoot(uint8_t type, const std::string& text) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  // Comes before the owner check so that the shooter's own copy is marked as exposed too.
  if (!player->dontExpose) player->exposeTimer = 5.f;
  if (isOwned()) return;
  // Copies have no trigger of their own: this countdown stands for it while CheckInventoryProp
  // runs the prop's shoot method.
  isShooting = 0.5f;
  player->running = false;
  const std::optional<Vector3> direction = ReadShotDirection(text);
  if (!direction || !inventoryProp) return;
  // Type 1 is a gadget and 0 a weapon; a type that does not fit the prop in hand, or another
  // value, fires nothing.
  if (type == 1) {
    Gadget* gadget = inventoryProp->gadget.get();
    if (gadget && (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust))
      gadget->FireBullet(*direction);
  } else if (type == 0) {
    if (Weapon* weapon = inventoryProp->weapon.get()) weapon->FireBullet(*direction);
  }
}

// Replays a throw on the copies; the owner already has the real grenade. The spawn point from the
// local pivot is provisional, as the body is then moved to the position and rotation the thrower
// sent.
void PlayerCombat::RpcGrenade(const std::string& text) {
  if (isOwned()) return;
  const std::optional<GrenadeThrow> thrown = ReadGrenadeThrow(text);
  PlayerControl* player = playerControl.get();
  if (!thrown || !player || !player->camParent) return;
  const Transform& pivot = player->camParent->transform();
  ::Grenade* grenade = MakeGrenade(pivot.position() + pivot.forward() * 2.f - pivot.right() * 0.5f);
  if (!grenade) return;
  // A copy goes 2.5 seconds after it is made, long before its fuse of 999 could end, so it never
  // reports a blast.
  Object::Destroy(&grenade->gameObject(), COPY_LIFETIME);
  grenade->timer = COPY_FUSE;
  if (Rigidbody* body = grenade->_rigid.get()) {
    body->maxAngularVelocity = GRENADE_SPIN;
    body->SetPosition(thrown->position);
    body->SetRotation(Quaternion::Euler(thrown->eulerAngles));
    body->SetVelocity(thrown->velocity);
    body->AddTorque(thrown->torque, ForceMode::Impulse);
  }
}
