// The soldier model's frame: the owner's team and visibility, the rebuild for a new team,
// the hand paint, and a dead body's flailing and landing.
#include "soldier/CharacterGraphics.h"

#include "bots_vehicles/NpcControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "soldier/Gadget.h"
#include "soldier/InventoryItem.h"
#include "soldier/PlayerCombat.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
constexpr std::string_view FALLING = "Falling";
constexpr float DEAD_BODY_FADE = 0.1f;
// Into "Death_Back", where the body lies still.
constexpr float LANDED_POSE_TIME = 2.2f;

// Takes an old part out of the model at once (it neither shows nor takes hits this frame)
// and destroys it at the end of the frame.
void Discard(Ref<Object>& part) {
  // Destruction waits for the end of the frame, so detaching also keeps the old part out of the
  // parent's child order, which the new model and box set by index.
  if (Object* object = part.get()) {
    object->SetActive(false);
    object->transform().SetParent(nullptr);
    Object::Destroy(object);
  }
  part = nullptr;
}

template <class T>
void Append(std::vector<Ref<T>>& list, const Object* root) {
  // A missing root adds nothing, so callers can pass a part that was not built.
  if (root)
    for (T* item : root->GetComponentsInChildren<T>(true)) list.emplace_back(item);
}
}  // namespace

// An index into the library's nations; any team other than "Red" gets 1.
int CharacterGraphics::NationOf(std::string_view team) { return team == "Red" ? 0 : 1; }

void CharacterGraphics::UpdateGraphics() {
  if (PlayerControl* player = playerControl.get()) {
    team = player->team;
    PlayerVisibility();
  } else if (const NpcControl* bot = npcControl.get()) {
    team = bot->team;
    BotVisibility(*bot);
  }
  // Visibility is settled above and a rebuild follows only on a change of team. Recording the team
  // first makes it run once per change, not every call.
  if (team == lastTeam) return;
  lastTeam = team;
  Rebuild();
}

void CharacterGraphics::PlayerVisibility() {
  PlayerControl& player = *playerControl;
  const Camera* firstPerson = player.GetLocalCamera();
  const bool inFirstPerson = firstPerson && firstPerson->isActiveAndEnabled();
  const bool seated = player.IsInVehicle();
  // True means hidden, and so does `characterVisiblity`. Other players are hidden only in seats
  // that ask for it. The local player is hidden whenever the first-person camera is active, except
  // in a vehicle's far view, where the seat decides.
  bool flag = seated && player.ShouldHidePlayer();
  if (&player == PlayerControl::Local)
    flag = seated && player.GetVehicleView() == VehicleView::far ? player.ShouldHidePlayer() : inFirstPerson;
  // Renderers are touched only when the answer changes.
  if (flag == characterVisiblity) return;
  characterVisiblity = flag;
  ApplyVisibility(nullptr);
}

void CharacterGraphics::BotVisibility(const NpcControl& bot) {
  const bool hidden = bot.IsInVehicle() && bot.ShouldHideCharacter();
  if (hidden == characterVisiblity) return;
  characterVisiblity = hidden;
  ApplyVisibility(BotHandProp());
}

Object* CharacterGraphics::BotHandProp() const {
  const NpcControl* bot = npcControl.get();
  const InventoryItem* prop = bot ? bot->inventoryProp.get() : nullptr;
  if (!prop) return nullptr;
  return prop->weapon ? &prop->weapon->gameObject() : prop->gadget ? &prop->gadget->gameObject() : nullptr;
}

// For the local player, hiding the body means showing the first-person hands and held item
// instead, while the body still casts its shadow. For anyone else it turns off the renderers and
// the item in the hand.
void CharacterGraphics::ApplyVisibility(Object* botHandProp) {
  const bool flag = characterVisiblity;
  PlayerControl* player = playerControl.get();
  PlayerCombat* combat = player ? player->GetPlayerCombat() : nullptr;
  if (player && player == PlayerControl::Local) {
    for (const Ref<Renderer>& renderer : renderers)
      if (renderer) renderer->shadowCastingMode = flag ? ShadowCastingMode::ShadowsOnly : ShadowCastingMode::On;
    for (const Ref<Renderer>& hand : handsRenderer)
      if (hand) {
        // The body already casts the soldier's shadow, so the hands must not add a second one.
        hand->shadowCastingMode = ShadowCastingMode::Off;
        hand->SetEnabled(flag);
      }
    if (const InventoryItem* held = combat ? combat->GetCurrLocalInventory() : nullptr) {
      const std::vector<Ref<Renderer>>* parts = held->weapon   ? &held->weapon->weaponRender
                                                : held->gadget ? &held->gadget->gadgetRender
                                                               : nullptr;
      if (parts)
        for (const Ref<Renderer>& part : *parts)
          if (part) part->SetEnabled(flag);
    }
    return;
  }
  for (const Ref<Renderer>& renderer : renderers)
    if (renderer) renderer->SetEnabled(!flag);
  Object* prop = botHandProp;
  // A player's own prop takes the place of the one passed in, which serves bots.
  if (combat && combat->inventoryProp) {
    const InventoryItem& item = *combat->inventoryProp;
    prop = item.weapon ? &item.weapon->gameObject() : item.gadget ? &item.gadget->gameObject() : nullptr;
  }
  if (prop) prop->SetActive(!flag);
}

// The model comes first because it replaces the hand's gun holder and the renderer list. The
// weapon, hand paint and visibility are then applied to the new parts.
void CharacterGraphics::Rebuild() {
  CreateCharacterModel(NationOf(team));
  if (NpcControl* bot = npcControl.get()) {
    bot->InitializeWeapon();
  } else if (PlayerControl* player = playerControl.get()) {
    if (PlayerCombat* combat = player->GetPlayerCombat()) {
      combat->ClearInventoryProp();
      if (player == PlayerControl::Local)
        if (const InventoryItem* held = combat->GetCurrLocalInventory()) UpdateHandPaint(held);
    }
  }
  // The new model wears the visibility already in force, seated or in first person.
  ApplyVisibility(BotHandProp());
}

void CharacterGraphics::CreateCharacterModel(int nation) {
  graphicsAmount = static_cast<int>(GameUtility::GetGraphicsAmount());
  // The first build also replaces the template's own box.
  if (characterObject) Discard(characterObject);
  Discard(LOD1);
  // Done before the checks below, so a build that stops early still leaves this object active.
  if (LOD2) LOD2->SetActive(true);
  const GameLibrary* library = GameLibrary::Instance;
  // The sign is tested before the cast, since a negative nation would turn into a huge index.
  const bool known = library && nation >= 0 && static_cast<size_t>(nation) < library->nations.size() &&
                     library->nations[nation];
  if (!known || !graphicsParent) {
    Log::Warning("[CharGFX] no soldier model for " + gameObject().name);
    return;
  }
  const NationObject& record = *library->nations[nation];
  Transform& parent = graphicsParent->transform();
  Object* model = Object::Instantiate(record.soldierPrefab.name, &parent);
  if (!model) {
    Log::Warning("[CharGFX] no soldier model for " + gameObject().name);
    return;
  }
  model->transform().SetAsFirstSibling();
  model->transform().SetLocalPosition(Vector3::zero);
  model->transform().SetLocalRotation(Quaternion::identity);
  characterObject = model;
  characterAnimator = model->GetComponentInChildren<Animator>(true);
  if (Animator* animator = characterAnimator.get()) {
    headBone = animator->GetBoneTransform(HumanBodyBones::Head);
    chestBone = animator->GetBoneTransform(HumanBodyBones::Spine);
    const Transform* hand = animator->GetBoneTransform(HumanBodyBones::RightHand);
    // The gun holder is the first child of the right hand, or null when the hand has none.
    gunHolder = hand && hand->childCount() > 0 ? &hand->GetChild(0)->gameObject() : nullptr;
  }
  // The old entries belong to the discarded model. Helmets are picked out while the list holds
  // only the new model's parts, before the boxes' renderers join it.
  renderers.clear();
  Append(renderers, model);
  for (const Ref<Renderer>& part : renderers) {
    const std::string& partName = part->gameObject().name;
    if (StringUtil::Contains(partName, "Helmet") && !StringUtil::Contains(partName, "LOD")) MakeLooseHelmet(*part);
  }

  if (Object* box = Object::Instantiate(record.soldierLODPrefab.name, &parent)) {
    // The model was made first sibling above, so index 1 puts the box right after it.
    box->transform().SetSiblingIndex(1);
    box->transform().SetLocalPosition(Vector3(0.f, 1.f, 0.f));
    box->transform().SetLocalRotation(Quaternion::identity);
    LOD1 = box;
  }
  // Hit colliders are gathered afresh from the model and both boxes, since those of the old model
  // go away with it.
  myColliders.clear();
  Append(myColliders, model);
  Append(myColliders, LOD1.get());
  Append(myColliders, LOD2.get());
  // This box outlives rebuilds, so it is given the new nation's first material instead of being
  // replaced.
  Renderer* plainBox = LOD2 ? LOD2->GetComponent<Renderer>() : nullptr;
  if (plainBox && !record.soldierMat.empty()) plainBox->SetSharedMaterial(record.soldierMat.front());
  Append(renderers, LOD1.get());
  if (plainBox) renderers.emplace_back(plainBox);

  GameManager* match = GameManager::Instance;
  const Camera* camera = match ? match->activeCamera.get() : nullptr;
  // A dedicated server, or a device without a camera, has no distance to go by and takes level 0.
  // Otherwise a soldier 60 m away starts at level 2 and one 40 m away at level 0.
  const bool near = Application::isDedicatedServer() || !camera ||
                    Vector3::Distance(camera->transform().position(), transform().position()) < 50.f;
  SetLOD(near ? 0 : 2);
}

// Gives the first-person hands the uniform of the current team. On the held item only parts with
// "KorvSoldier" in their name are painted, so the rest keeps its own material. An item without
// renderers is logged and the hands stay as they are.
void CharacterGraphics::UpdateHandPaint(const InventoryItem* holdingItem) {
  const std::vector<Ref<Renderer>>* parts = nullptr;
  if (holdingItem && holdingItem->type == InventoryType::gadget && holdingItem->gadget)
    parts = &holdingItem->gadget->gadgetRender;
  else if (holdingItem && holdingItem->weapon)
    parts = &holdingItem->weapon->weaponRender;
  if (!parts || parts->empty()) {
    Log::Warning("[CharGFX] no renderer found > " + gameObject().name);
    return;
  }
  const std::shared_ptr<Material> uniform = Uniform();
  if (!uniform) return;
  for (const Ref<Renderer>& part : *parts)
    if (part && StringUtil::Contains(part->gameObject().name, "KorvSoldier")) part->SetSharedMaterial(uniform);
  for (const Ref<Renderer>& hand : handsRenderer)
    if (hand) hand->SetSharedMaterial(uniform);
}

// The nation's first soldier material; null when the library, the nation or its materials are
// absent, and the caller then paints nothing.
std::shared_ptr<Material> CharacterGraphics::Uniform() const {
  const GameLibrary* library = GameLibrary::Instance;
  const int nation = NationOf(team);
  if (!library || static_cast<size_t>(nation) >= library->nations.size() || !library->nations[nation]) return nullptr;
  const auto& materials = library->nations[nation]->soldierMat;
  return materials.empty() ? nullptr : materials.front();
}

// A soldier whose model was not built counts as being on a lower level.
bool CharacterGraphics::IsOnLOD() const { return !characterObject || !characterObject->activeSelf(); }

bool CharacterGraphics::IsAnimInitialized() const { return characterAnimator && characterAnimator->isInitialized(); }

void CharacterGraphics::FlailDeadBody() {
  if (!IsAnimInitialized()) return;
  Animator& body = *characterAnimator;
  // Safe to call repeatedly: a fall that plays, or any transition on the layer, is left to run
  // instead of being started again.
  if (!body.GetCurrentAnimatorStateInfo(0).IsName(FALLING) && !body.IsInTransition(0))
    body.CrossFadeInFixedTime(FALLING, DEAD_BODY_FADE, 0);
}

bool CharacterGraphics::LandDeadBody() {
  if (!IsAnimInitialized()) return false;
  Animator& body = *characterAnimator;
  // A fall that is still fading in lands as well as one that plays.
  const bool falling = body.GetCurrentAnimatorStateInfo(0).IsName(FALLING) ||
                       (body.IsInTransition(0) && body.GetNextAnimatorStateInfo(0).IsName(FALLING));
  if (!falling) return false;
  // Cuts straight to the pose without a fade. The result tells the caller whether a falling body
  // was put down by this call.
  body.PlayInFixedTime("Death_Back", 0, LANDED_POSE_TIME);
  return true;
}

// The player is asked first and the bot only without one, as in the two methods below. With
// neither, the soldier counts as alive, with stance 0 and no velocity.
bool CharacterGraphics::OwnerDead() const {
  if (const PlayerControl* player = playerControl.get()) return player->Health() <= 0;
  return npcControl && npcControl->Health() <= 0;
}

int CharacterGraphics::OwnerStance() const {
  if (const PlayerControl* player = playerControl.get()) return player->crouch;
  return npcControl ? npcControl->crouch : 0;
}

Vector3 CharacterGraphics::OwnerVelocity() const {
  if (const PlayerControl* player = playerControl.get()) return player->myRigidVel;
  return npcControl ? npcControl->myRigidVel : Vector3::zero;
}
