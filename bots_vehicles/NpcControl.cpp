// A bot's set-up on every copy, the item in its hand, its remote calls, its seat and its
// frame in order.
#include "bots_vehicles/NpcControl.h"

#include "bots_vehicles/NpcManager.h"
#include "bots_vehicles/NpcRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehiclesManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/Minimap.h"
#include "soldier/CharacterGraphics.h"
#include "soldier/Gadget.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerServerUtility.h"
#include "soldier/Weapon.h"

namespace {
// Until the first slow step measures it: far enough for the slow cadence.
constexpr float INITIAL_CAMERA_DISTANCE = 100.f;
// A new bot shows on the minimap this long after it starts.
constexpr float MINIMAP_DELAY = 3.f;
constexpr size_t SYNC_CAPACITY = 32;
constexpr float BOT_MASS = 80.f;
constexpr Vector3 SEAT_OFFSET{0.f, -1.8f, 0.f};
constexpr float LEAVE_HEIGHT = 6.f;
constexpr float LEAVE_RADIUS = 5.f;

// Starts from all layers and clears one bit for each name, so layer 8 would clear the bit worth
// 256. A name without a layer gives a negative number and is skipped, as it cannot be used as a
// shift.
uint32_t MaskWithout(std::initializer_list<const char*> layers) {
  uint32_t mask = LayerMask::Everything;
  for (const char* name : layers)
    if (const int layer = LayerMask::NameToLayer(name); layer >= 0) mask &= ~(1u << layer);
  return mask;
}

// Each copy draws on its own; only the host's item deals damage.
Object* MakeProp(const Prefab& prop, Object& holder, Vector3 at) {
  if (!prop.valid()) return nullptr;
  Object* object = Object::Instantiate(prop.name, at, Quaternion::identity);
  if (object) object->transform().SetParent(&holder.transform(), true);
  return object;
}
}  // namespace

// The table is built at the first call and shared by all bots; it holds member function pointers
// and no state of a single bot.
const CallTable& NpcControl::networkCalls() const {
  static const auto calls = NetworkCalls<NpcControl>()
                                .ClientRpc(1, "RpcGrenade", &NpcControl::RpcGrenade)
                                .ClientRpc(2, "RpcCallAnimation", &NpcControl::RpcCallAnimation)
                                .ClientRpc(3, "RpcShoot", &NpcControl::RpcShoot)
                                .ClientRpc(4, "RpcDamageEntities", &NpcControl::RpcDamageEntities)
                                .ClientRpc(5, "RpcUpdateHealth", &NpcControl::RpcUpdateHealth)
                                .ClientRpc(6, "RpcKillMe", &NpcControl::RpcKillMe)
                                .ClientRpc(7, "RpcSyncTransform", &NpcControl::RpcSyncTransform);
  return calls;
}

// Called from both OnStartClient and Start. The flag is set first, so whichever comes first does
// the work and the other returns at once.
void NpcControl::SetupNPC() {
  if (setUp_) return;
  setUp_ = true;
  syncString.reserve(SYNC_CAPACITY);
  characterGraphics = GetComponent<CharacterGraphics>();
  if (CharacterGraphics* model = characterGraphics.get()) {
    model->npcControl = this;
    // Emptied first so that the list ends up with the bot's own capsule alone, or with nothing
    // when it has none.
    model->controllerColliders.clear();
    if (CapsuleCollider* body = bodyCollider.get()) model->controllerColliders.emplace_back(body);
  }
  const NpcRules::Difficulty& row = NpcRules::DifficultyRow(difficulty);
  shootRange = static_cast<float>(Random::Range(row.rangeMin, row.rangeEnd));
  localCamDist = INITIAL_CAMERA_DISTANCE;
  groundRaycastCooldown = static_cast<float>(Random::RangeInclusive(5, 14));
  // Rays cast with this mask pass through soldiers, bodies and vehicles and stop at what is on the
  // other layers.
  raycastMask = MaskWithout({"Player", "RemotePlayer", "Body", "Vehicle"});
  ChooseNewPath();
  // Stored once; Update takes this value for its host-only steps and does not ask again.
  imServer = isServer();
  Invoke(
      "RegisterOnMap",
      [this] {
        if (const GameManager* match = GameManager::Instance)
          if (Minimap* minimap = match->minimap.get()) minimap->RegisterOnMap(transform());
      },
      MINIMAP_DELAY);
}

// Puts either a gadget or a weapon in the bot's hand. The item is filled completely before it
// becomes inventoryProp, so each early return leaves the previous item as it was.
void NpcControl::InitializeWeapon() {
  const GameLibrary* library = GameLibrary::Instance;
  CharacterGraphics* model = characterGraphics.get();
  Object* holder = model ? model->GetGunHolder() : nullptr;
  if (!library || !holder) return;
  const Vector3 at = transform().position();
  auto item = std::make_shared<InventoryItem>();
  if (NpcRules::IsAntiTank(netId(), VehiclesManager::vehicles.size())) {
    // Draws one of the first two gadgets; the size check on the next line covers a library that
    // holds fewer.
    const size_t index = static_cast<size_t>(Random::RangeInclusive(0, 1));
    Object* prop = index < library->gadgetsProp.size() ? MakeProp(library->gadgetsProp[index], *holder, at) : nullptr;
    Gadget* gadget = prop ? prop->GetComponent<Gadget>() : nullptr;
    if (!gadget) {
      // A prop without the expected component is removed, or it would stay in the bot's hand with
      // no item behind it.
      if (prop) Object::Destroy(prop);
      return;
    }
    gadget->FixGadgetPosition();
    item->type = InventoryType::gadget;
    item->gadget = gadget;
    // Activated only after its position in the hand has been fixed.
    prop->SetActive(true);
  } else {
    const int count = static_cast<int>(library->weaponsProp.size());
    if (count == 0) return;
    const int index = NpcRules::DrawWeapon(count, Random::Source());
    Object* prop = MakeProp(library->weaponsProp[static_cast<size_t>(index)], *holder, at);
    Weapon* weapon = prop ? prop->GetComponent<Weapon>() : nullptr;
    if (!weapon) {
      if (prop) Object::Destroy(prop);
      return;
    }
    weapon->FixWeaponPosition();
    item->type = InventoryType::weapon;
    item->weapon = weapon;
    prop->SetActive(true);
    dontExpose = weapon->model == WeaponModel::Welrod;
  }
  inventoryProp = std::move(item);
  startedGunSound = false;
}

// Switches the body capsule and the model's colliders together: BoardOrLeave turns them off for a
// seated bot and on again when it gets out.
void NpcControl::SetNPCColliders(bool _enabled) {
  if (CapsuleCollider* body = bodyCollider.get()) body->SetEnabled(_enabled);
  if (const CharacterGraphics* model = characterGraphics.get())
    for (const Ref<Collider>& collider : model->GetColliders())
      if (collider) collider->SetEnabled(_enabled);
}

// Update calls this each frame, so it acts only when the wanted state differs from the present
// one. Rotation is frozen so that collisions cannot tip the bot over.
void NpcControl::MakeRigidbody(bool _create) {
  if (_create && !myRigid) {
    auto* body = gameObject().AddComponent<Rigidbody>();
    body->SetMass(BOT_MASS);
    body->constraints = RigidbodyConstraints::FreezeRotation;
    myRigid = body;
  } else if (!_create && myRigid) {
    Object::Destroy(myRigid.get());
    // Emptied at once, so the next check finds no body whatever the moment of its actual
    // destruction.
    myRigid = nullptr;
  }
}

// True only once BoardOrLeave has attached the bot; a vehicle id and seat that have arrived but
// are not yet acted on do not count.
bool NpcControl::IsInVehicle() const { return static_cast<bool>(currentVehicle); }

bool NpcControl::ShouldHideCharacter() const {
  const VehicleControl* vehicle = currentVehicle.get();
  // A seat of -1 means none. The bounds test that follows guards the list access: with 3 seats,
  // only 0 to 2 pass.
  if (!vehicle || currentVehicleSeat == -1) return false;
  const auto* seats = vehicle->GetVehicleSeats();
  if (!seats || currentVehicleSeat < 0 || static_cast<size_t>(currentVehicleSeat) >= seats->size()) return false;
  return (*seats)[currentVehicleSeat].hideCharacterModel;
}

// Null without a vehicle, for a seat outside the list, and for a seat whose weapon has no
// transform.
Transform* NpcControl::GetVehicleWeaponTransform() const {
  const VehicleControl* vehicle = currentVehicle.get();
  const auto* seats = vehicle ? vehicle->GetVehicleSeats() : nullptr;
  if (!seats || currentVehicleSeat < 0 || static_cast<size_t>(currentVehicleSeat) >= seats->size()) return nullptr;
  return (*seats)[currentVehicleSeat].weapon.weaponTransform.get();
}

// InitializeWeapon fills either the weapon or the gadget, never both, so the order of the two
// tests does not matter. The two launchers use a fixed 0.2 in place of their own rate, and a bot
// without an item gets 1.
float NpcControl::GetWeaponFireRate() const {
  const InventoryItem* item = inventoryProp.get();
  if (!item) return 1.f;
  if (const Weapon* weapon = item->weapon.get()) return static_cast<float>(weapon->fireRate);
  if (const Gadget* gadget = item->gadget.get()) {
    if (gadget->model == GadgetModel::Bazooka || gadget->model == GadgetModel::Panzerfaust) return 0.2f;
    return static_cast<float>(gadget->fireRate);
  }
  return 1.f;
}

void NpcControl::GotHitFrom(const Vector3& _hitPos) {
  HitReaction();
  // A zero position stands for an unknown source: the bot still reacts, but keeps the last known
  // place it was hit from.
  if (!NpcRules::IsZero(_hitPos)) gotHitFrom = _hitPos;
}

void NpcControl::RpcDamageEntities(uint8_t _dmgType, uint8_t _weaponID, uint8_t _dmg, uint32_t _target, uint8_t _isNPC,
                                   const std::string& _data) {
  PlayerServerUtility::HandleDamageRPC(_dmgType, _weaponID, _dmg, netId(), _target, _isNPC, _data);
}

// Takes the new total, not a difference, so receiving the same value twice changes nothing.
void NpcControl::RpcUpdateHealth(int32_t _health, uint8_t) { health = _health; }

// Only empties the health; the check at the end of Update then starts the death, the same way as
// for health lost to damage.
void NpcControl::RpcKillMe() { health = 0; }

void NpcControl::OnStartClient() {
  NpcManager::RegisterNpc(std::to_string(netId()), this);
  SetupNPC();
}

void NpcControl::Start() { SetupNPC(); }

void NpcControl::OnDisable() {
  if (const GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get()) minimap->UnregisterOnMap(transform());
  // A copy whose registration was refused leaves the entry under its key alone.
  const std::string key = gameObject().name;
  if (NpcManager::GetNpc(key) == this) NpcManager::UnregisterNpc(key);
}

void NpcControl::Update() {
  const float dt = Time::deltaTime;
  slowUpdateCoolDown -= dt;
  if (slowUpdateCoolDown < 0.f) {
    // Bots within 50 of the camera take the slow step every half second, farther ones every 3
    // seconds. The starting distance of 100 puts a new bot in the slower group.
    slowUpdateCoolDown = localCamDist < 50.f ? 0.5f : 3.f;
    SlowUpdate();
  }
  exposeTimer -= dt;
  CharacterGraphics* model = characterGraphics.get();
  if (model) model->UpdateGraphics();
  if (!(model && model->IsOnLOD()) && !IsInVehicle()) FootStep();
  ShotEffects();
  // A bot with no parent has a rigid body, one parented to a seat has none. This runs before
  // BoardOrLeave, so after boarding or leaving the body changes on the next frame.
  MakeRigidbody(transform().parent() == nullptr);
  // True only on the frame in which the bot boards or leaves; the rest of that frame is skipped,
  // the death check included.
  if (BoardOrLeave()) return;
  if (imServer) {
    findTargetCoolDown -= dt;
    if (findTargetCoolDown < 0.f) {
      findTargetCoolDown = 3.f;
      FindEnemies();
    }
    // When Combat returns false the host's frame ends here, without sync, falling, movement or the
    // death check.
    if (!Combat()) return;
    SyncCheck();
  }
  Falling();
  if (model && model->IsAnimInitialized() && myRigid && health > 0 && !model->IsOnLOD()) Locomotion();
  if (imServer) FrameTail();
  // Health can reach zero through a remote call as well, so each copy checks for itself; the dead
  // flag keeps the death from starting twice.
  if (health <= 0 && !dead) StartDeath();
}

// Brings the bot's attachment in line with the vehicle id and seat it has been given. Those two
// are the wanted state, currentVehicle the present one; the first half boards, the second leaves.
// Returns true only when the bot has just moved in or out.
bool NpcControl::BoardOrLeave() {
  if (currentVehicleId != 0 && currentVehicleSeat != -1) {
    if (currentVehicle) return false;
    VehicleControl* vehicle = VehiclesManager::GetVehicle(currentVehicleId);
    auto* seats = vehicle ? vehicle->GetVehicleSeats() : nullptr;
    // A vehicle or seat that cannot be found yet changes nothing, so boarding is tried again on
    // the next frame.
    if (!seats || currentVehicleSeat < 0 || static_cast<size_t>(currentVehicleSeat) >= seats->size()) return false;
    Transform* seat = (*seats)[currentVehicleSeat].seat.get();
    if (!seat) return false;
    currentVehicle = vehicle;
    SetNPCColliders(false);
    GunSoundEnd();
    transform().SetParent(seat, false);
    // Set after parenting, so the offset counts from the seat: the bot sits 1.8 below the seat's
    // origin.
    transform().SetLocalPosition(SEAT_OFFSET);
    transform().SetLocalRotation(Quaternion::identity);
    return true;
  }
  VehicleControl* vehicle = currentVehicle.get();
  if (!vehicle) {
    currentVehicle = nullptr;
    return false;
  }
  // Detached before it is placed, so the position set below no longer depends on the vehicle.
  transform().SetParent(nullptr);
  const Vector3 above = vehicle->transform().position() + Vector3::up * LEAVE_HEIGHT;
  // The spot is drawn at random, so only the host picks it, around a point 6 above the vehicle:
  // for one at height 2 that is height 8. Other copies would draw a different spot and take the
  // point itself.
  if (imServer) {
    transform().SetPosition(GameUtility::GetSafeSpot(above, LEAVE_RADIUS, Random::Source()));
    targetToMove = Vector3::zero;
  } else {
    transform().SetPosition(above);
  }
  currentVehicle = nullptr;
  SetNPCColliders(true);
  return true;
}

void NpcControl::StartDeath() {
  // Set before the routine starts, so later frames do not start a second one.
  dead = true;
  // It fights and drives no more the moment it falls.
  _Enemy = nullptr;
  targetToMove = Vector3::zero;
  isShooting = 0.f;
  StartRoutine(Death());
}
