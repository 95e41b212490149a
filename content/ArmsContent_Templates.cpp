/*
 * Names the arms' templates and registers the functions that build them. RegisterArmsContent ties
 * each table row to a lambda, which later runs MakeWeapon, MakeGadget or MakeMagazine to put
 * together a new object. Weapons and gadgets carry their component and animator on the root and
 * their visible parts under "Body", while a magazine is a single object with physics. Objects and
 * components are new each time, but meshes, materials and controllers come from the stores of
 * ArmsAssets and ArmsAnimations.
 */
#include <mutex>

#include "content/ArmsAnimations.h"
#include "content/ArmsAssets.h"
#include "content/ArmsContent.h"
#include "content/ArmsMeshes.h"
#include "content/ArmsParts.h"
#include "content/EffectTemplates.h"
#include "content/SoldierModels.h"
#include "content/SoundSynth.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "soldier/Gadget.h"
#include "soldier/Weapon.h"

namespace {
using Parts = ArmsParts;

// Hand poses, local to the soldier's right hand (its axes are the body's): held level and
// pointing ahead, and swung across the chest while sprinting.
struct HandPose {
  // The first pair is the held pose and the second the sprinting one, each as position, then
  // rotation. The constants below are written without member names and rely on this order.
  Vector3 propPos, propRot, runPos, runRot;
};
constexpr HandPose RIFLE_POSE = {{0.f, 0.f, 0.08f}, {0.f, 0.f, 0.f}, {-0.08f, 0.06f, 0.02f}, {30.f, -45.f, 0.f}};
constexpr HandPose PISTOL_POSE = {{0.f, 0.f, 0.03f}, {0.f, 0.f, 0.f}, {0.f, -0.02f, 0.02f}, {60.f, 0.f, 0.f}};
constexpr HandPose LAUNCHER_POSE = {{0.f, 0.12f, 0.1f}, {0.f, 0.f, 0.f}, {-0.05f, 0.05f, 0.f}, {40.f, -30.f, 0.f}};
// Both pairs are equal, so a pouch keeps its place in the hand while its carrier sprints.
constexpr HandPose POUCH_POSE = {{0.f, -0.02f, 0.05f}, {0.f, 0.f, 0.f}, {0.f, -0.02f, 0.05f}, {0.f, 0.f, 0.f}};

constexpr Color MUZZLE_FLASH{1.f, 0.8f, 0.35f};
constexpr Color HEAT_SMOKE{0.75f, 0.75f, 0.75f, 0.5f};
constexpr Color SLEEVES_STANDIN{0.5f, 0.5f, 0.5f};
// Aiming through a scope lowers the weapon so the eye meets the tube above the iron sights.
constexpr Vector3 SCOPE_AIM_OFFSET{0.f, -0.035f, 0.f};
// A narrow view makes a small part of the scene fill the picture, which is what makes the scope
// magnify.
constexpr float SCOPE_CAMERA_FOV = 15.f;

std::shared_ptr<AudioClip> Clip(const SoundRecipe& recipe) { return SoundBank::Clip(recipe); }

// Adds an emitter that waits to be played. One play lasts 0.05 s at 80 particles a second, which
// gives about 4 particles, the same number as the cap.
ParticleSystem* AddMuzzleFlash(Object& body, Vector3 at) {
  Object* flash = Parts::Child(body, "MuzzleFlash", at);
  auto* emitter = flash->AddComponent<ParticleSystem>();
  emitter->main.duration = 0.05f;
  emitter->main.loop = false;
  // Otherwise each weapon would flash as soon as it was created.
  emitter->main.playOnAwake = false;
  emitter->main.startLifetime = 0.05f;
  emitter->main.startSpeed = 0.f;
  emitter->main.startSize = 0.25f;
  emitter->main.startColor = MUZZLE_FLASH;
  emitter->main.maxParticles = 4;
  emitter->emission.rateOverTime = 80.f;
  return emitter;
}

// The picture of a telescopic sight: its last child, with the lens (child 0) and the camera
// that renders the view (child 1), off until the weapon gives it a target.
void AddScopeScreen(Object& sight) {
  Object* screen = Parts::Child(sight, "ScopeScreen", {0.f, 0.035f, -0.12f});
  Parts::AddModel(*screen, ArmsAssets::SharedMesh("ScopePicture", ArmsMeshes::ScopePicture),
                  ArmsAssets::UnlitMaterial("ScopePicture", Color::white));
  // Has to be made before the camera: the two are told apart by their child index, so swapping
  // these steps would swap their roles.
  Parts::Child(*screen, "Lens", {0.f, 0.f, 0.26f});
  auto* camera = Parts::Child(*screen, "ScopeCamera", {0.f, 0.f, 0.27f})->AddComponent<Camera>();
  camera->fieldOfView = SCOPE_CAMERA_FOV;
  camera->nearClipPlane = 0.05f;
  camera->SetEnabled(false);
}

// Adds one child for each sight, in the order of the kind's list. Each is recorded twice: in
// weaponSights with its type, and in weaponRender beside the weapon's other renderers.
void AddWeaponSights(Weapon& weapon, Object& body, const WeaponKind& kind, const GunLayout& layout) {
  for (size_t i = 0; i < kind.sights.size(); ++i) {
    const Weapon::WeaponSightTypes type = kind.sights[i];
    // The name serves as the child's name and as the mesh key, so all weapons with this type of
    // sight share one mesh.
    const std::string name = "Sight_" + EnumName(type);
    MeshRenderer* renderer = Parts::ModelChild(
        body, name, ArmsAssets::SharedMesh(name, [type] { return ArmsMeshes::Sight(type); }), layout.sightPosition);
    Object& sight = renderer->gameObject();
    if (type == Weapon::WeaponSightTypes::scope) AddScopeScreen(sight);
    // The first sight starts visible and the others hidden. Their objects exist all the same, so a
    // change of sight needs no building.
    sight.SetActive(i == 0);
    weapon.weaponSights.push_back({type, &sight});
    weapon.weaponRender.emplace_back(renderer);
  }
}

// A Weapon or a Gadget.
template <class Arm>
void SetHandPose(Arm& arm, const HandPose& pose) {
  // One template serves both classes because they name these four fields alike.
  arm.myPropPos = pose.propPos;
  arm.myPropRot = pose.propRot;
  arm.myRunPos = pose.runPos;
  arm.myRunRot = pose.runRot;
}

// Copies a table row into the component. MakeWeapon calls it for the first-person weapon and the
// prop alike, so both carry the same values.
void SetWeaponValues(Weapon& weapon, const WeaponKind& kind) {
  weapon.weaponClass = kind.weaponClass;
  weapon.allowedClass = std::string(kind.allowedClass);
  weapon.model = kind.model;
  weapon.fireMode = kind.fireMode;
  weapon.fireRate = kind.fireRate;
  weapon.bulletSpeed = kind.bulletSpeed;
  weapon.range = kind.range;
  weapon.damage = kind.damage;
  weapon.magnification = kind.magnification;
  weapon.boltAction = kind.boltAction;
  weapon.bulletShellDelay = kind.bulletShellDelay;
  weapon.forces = kind.forces;
  // The names cross over here: `ammo` takes the magazine's content and `mag` takes the spare
  // amount.
  weapon.ammo = kind.magazine;
  weapon.mag = kind.spare;
  weapon.hasSoundLoop = kind.hasSoundLoop;
  weapon.pitchOffset = kind.pitchOffset;
  // A scope anywhere in the list sets the offset for the whole weapon, even when it isn't the
  // sight shown first.
  for (const Weapon::WeaponSightTypes type : kind.sights)
    if (type == Weapon::WeaponSightTypes::scope) weapon.scopeAimOffset = SCOPE_AIM_OFFSET;
  // The same condition guards the registration of the magazine's template, so shellCase isn't
  // given a name that has no template behind it.
  if (kind.dropsMagazine) weapon.shellCase = Prefab{ArmsContent::MagazineTemplate(kind.model)};

  const WeaponSounds sounds = SoundTable::Of(kind);
  weapon.reloadSound = Clip(sounds.reloadSound);
  weapon.weaponSoundSub = Clip(sounds.weaponSoundSub);
  weapon.weaponSoundClose = Clip(sounds.weaponSoundClose);
  weapon.weaponSoundTail = Clip(sounds.weaponSoundTail);
  weapon.weaponSoundDistant = Clip(sounds.weaponSoundDistant);
  // The weapon has room for one bolt sound: with no recipe the field stays as it was, and with
  // several the last one wins. The extra sounds below are all kept.
  for (const SoundRecipe& bolt : sounds.boltActionSound) weapon.boltActionSound = Clip(bolt);
  for (const SoundRecipe& extra : sounds.extraSounds) weapon.extraSounds.push_back(Clip(extra));
  // Any class other than primary gets the pistol's pose.
  SetHandPose(weapon, kind.weaponClass == Weapon::WeaponClass::primary ? RIFLE_POSE : PISTOL_POSE);
}

// Both kinds share one tree: the root holds the weapon and its state machine; "Body" holds
// every part in metres. A prop's root keeps the scale of its prop units, undone by "Body".
Object* MakeWeapon(const WeaponKind& kind, bool prop) {
  // `prop` decides the name here and further down the scale and the sleeves; the rest of the tree
  // is the same for both.
  const std::string name = prop ? ArmsContent::WeaponPropTemplate(kind.model) : ArmsContent::WeaponTemplate(kind.model);
  Object* root = Object::Create(name);
  auto* weapon = root->AddComponent<Weapon>();
  SetWeaponValues(*weapon, kind);
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(ArmsAnimations::Weapon(kind.model));
  weapon->_anim = animator;

  Object* body = Parts::Child(*root, "Body");
  if (prop) {
    // With a propUnit of 0.01 the root is scaled by 0.01 and "Body" by 100. The product is 1, so
    // parts placed in metres keep their real size. The two lines must change together.
    root->transform().SetLocalScale(Vector3::one * kind.propUnit);
    body->transform().SetLocalScale(Vector3::one / kind.propUnit);
  }
  // The muzzle, ejection port, sight and bipod positions come from the same shape as the gun, so a
  // changed shape moves its fittings along with it.
  const GunLayout layout = ArmsMeshes::Layout(kind.shape);
  // The key holds the model but not `prop`, so the weapon in first person and the one in a
  // soldier's hand share a mesh.
  const std::string key = "Gun_" + EnumName(kind.model);
  weapon->weaponRender.emplace_back(
      Parts::ModelChild(*body, "Model", ArmsAssets::SharedMesh(key, [&kind] { return ArmsMeshes::Gun(kind); })));
  // Sleeves belong to the first-person view; a prop is held by a soldier's model or lies by
  // itself. All weapons and gadgets use the same "Sleeves" mesh and material.
  if (!prop)
    weapon->weaponRender.emplace_back(Parts::AddModel(*Parts::Child(*body, "KorvSoldier_Sleeves"),
                                                      ArmsAssets::SharedMesh("Sleeves", ArmsMeshes::Sleeves),
                                                      ArmsAssets::UnlitMaterial("Sleeves", SLEEVES_STANDIN)));
  // The flash, the fire point and the overheating smoke share this point, so they stay together at
  // the end of the barrel. A body 0.1 high puts it 0.015 above the origin.
  const Vector3 muzzle{0.f, kind.shape.bodyHeight * 0.15f, layout.muzzle};
  weapon->muzzleFlash = AddMuzzleFlash(*body, muzzle);
  weapon->firePoint = Parts::Child(*body, "FirePoint", muzzle);
  // Turned 90 degrees about y, so its forward axis lies along the body's x axis and points
  // sideways out of the gun.
  weapon->shellPos = Parts::Child(*body, "ShellPos", layout.ejectionPort, Quaternion::Euler(0.f, 90.f, 0.f));
  AddWeaponSights(*weapon, *body, kind, layout);
  if (kind.hasShellHatch)
    weapon->shellHatchObject =
        &Parts::ModelChild(*body, "ShellHatch", ArmsAssets::SharedMesh("ShellHatch", ArmsMeshes::ShellHatch),
                           layout.ejectionPort)
             ->gameObject();
  if (kind.overheats) {
    Object* heat = Parts::Child(*body, "OverHeat", muzzle);
    ParticleSystem* smoke = heat->AddComponent<ParticleSystem>();
    smoke->main.startColor = HEAT_SMOKE;
    smoke->main.startSize = 0.3f;
    smoke->main.startSpeed = 0.5f;
    smoke->main.startLifetime = 1.5f;
    // A rate of 0, like the volume of 0 below, means a cool weapon neither smokes nor hisses. Both
    // have to be raised from outside through the pointers stored at the end of this block.
    smoke->emission.rateOverTime = 0.f;
    auto* hiss = heat->AddComponent<AudioSource>();
    hiss->clip = Clip(SoundTable::OverheatHiss());
    hiss->loop = true;
    hiss->volume = 0.f;
    hiss->spatialBlend = 1.f;
    hiss->maxDistance = 20.f;
    weapon->overHeatParticle = smoke;
    weapon->overHeatSound = hiss;
  }
  // The legs fan out in steps of 20 degrees: three stand at -20, 0 and 20, and a single leg at 0.
  // Without bipod legs the loop doesn't run and the list stays empty.
  for (int leg = 0; leg < kind.bipodLegs; ++leg) {
    Object* pivot =
        Parts::Child(*body, "Bipod_" + std::to_string(leg), layout.bipodPivot,
                     Quaternion::Euler(0.f, 0.f, 20.f * static_cast<float>(leg - (kind.bipodLegs - 1) / 2)));
    Parts::ModelChild(*pivot, "Leg", ArmsAssets::SharedMesh("BipodLeg", ArmsMeshes::BipodLeg));
    // The weapon keeps the pivot and not the leg's mesh, so turning it swings the leg about its
    // mounting point.
    weapon->bipod.emplace_back(pivot);
  }
  return root;
}

// Builds a loose magazine that falls by itself: the Rigidbody moves it and the box lets it land.
Object* MakeMagazine(const WeaponKind& kind) {
  Object* root = Object::Create(ArmsContent::MagazineTemplate(kind.model));
  root->layer = Physics::ItemLayer;
  const auto mesh =
      ArmsAssets::SharedMesh("Magazine_" + EnumName(kind.model), [&kind] { return ArmsMeshes::Magazine(kind); });
  Parts::AddModel(*root, mesh, ArmsAssets::ArmsMaterial());
  auto* box = root->AddComponent<BoxCollider>();
  // The box is fitted to the mesh's bounds, so a magazine of any shape gets a matching collider
  // without sizes of its own in the table. This is why the mesh is fetched before the collider is
  // made.
  box->SetCenter(mesh->bounds().center);
  box->SetSize(mesh->bounds().size());
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(0.3f);
  body->angularDrag = 0.5f;
  return root;
}

// Follows the same plan as MakeWeapon, but without the scaling of props: the two kinds of gadget
// differ just in their name and in the sleeves.
Object* MakeGadget(const GadgetKind& kind, bool prop) {
  Object* root =
      Object::Create(prop ? ArmsContent::GadgetPropTemplate(kind.model) : ArmsContent::GadgetTemplate(kind.model));
  auto* gadget = root->AddComponent<Gadget>();
  gadget->model = kind.model;
  gadget->allowedClass = std::string(kind.allowedClass);
  gadget->fireRate = kind.fireRate;
  gadget->bulletSpeed = kind.bulletSpeed;
  gadget->range = kind.range;
  gadget->damage = kind.damage;
  gadget->magnification = kind.magnification;
  gadget->forces = kind.forces;
  gadget->ammo = kind.ammo;
  gadget->mag = kind.spare;
  const GadgetSounds sounds = SoundTable::Of(kind);
  gadget->reloadSound = Clip(sounds.reloadSound);
  gadget->gadgetSoundSub = Clip(sounds.gadgetSoundSub);
  gadget->gadgetSoundClose = Clip(sounds.gadgetSoundClose);
  gadget->gadgetSoundTail = Clip(sounds.gadgetSoundTail);
  gadget->gadgetSoundDistant = Clip(sounds.gadgetSoundDistant);
  SetHandPose(*gadget, kind.launcher ? LAUNCHER_POSE : POUCH_POSE);
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(ArmsAnimations::Gadget(kind.model));
  gadget->_anim = animator;

  Object* body = Parts::Child(*root, "Body");
  const std::string key = "Gadget_" + EnumName(kind.model);
  gadget->gadgetRender.emplace_back(
      Parts::ModelChild(*body, "Model", ArmsAssets::SharedMesh(key, [&kind] { return ArmsMeshes::Gadget(kind); })));
  if (!prop)
    gadget->gadgetRender.emplace_back(Parts::AddModel(*Parts::Child(*body, "KorvSoldier_Sleeves"),
                                                      ArmsAssets::SharedMesh("Sleeves", ArmsMeshes::Sleeves),
                                                      ArmsAssets::UnlitMaterial("Sleeves", SLEEVES_STANDIN)));
  // A launcher fires from 0.55 of its tube's length ahead of the origin, so a tube of 1.2 gives
  // 0.66. Other gadgets have the point at the body's origin and get no muzzle flash, which leaves
  // muzzleFlash as the component set it.
  const Vector3 front{0.f, 0.f, kind.launcher ? kind.tubeLength * 0.55f : 0.f};
  if (kind.launcher) gadget->muzzleFlash = AddMuzzleFlash(*body, front);
  gadget->firePoint = Parts::Child(*body, "FirePoint", front);
  return root;
}
}  // namespace

// The prefixes keep the templates of one model apart. Registration and FillGameLibrary both ask
// these functions for names, so a changed prefix reaches both sides.
std::string ArmsContent::WeaponTemplate(WeaponModel model) { return "Weapon_" + EnumName(model); }
std::string ArmsContent::WeaponPropTemplate(WeaponModel model) { return "WeaponProp_" + EnumName(model); }
std::string ArmsContent::GadgetTemplate(GadgetModel model) { return "Gadget_" + EnumName(model); }
std::string ArmsContent::GadgetPropTemplate(GadgetModel model) { return "GadgetProp_" + EnumName(model); }
std::string ArmsContent::GrenadeTemplate(GrenadeModel model) { return "Grenade_" + EnumName(model); }
std::string ArmsContent::MagazineTemplate(WeaponModel model) { return "Magazine_" + EnumName(model); }

void RegisterArmsContent() {
  static std::once_flag registered;
  // A second thread that calls during the first run waits for it to end, so on return the
  // templates are there for every caller.
  std::call_once(registered, [] {
    // `kind` must stay a reference: the lambdas run long after this loop and refer to the table
    // row itself, which therefore has to outlive them. A copy made by the loop would be gone by
    // then.
    for (const WeaponKind& kind : WeaponTable::All()) {
      Templates::Register(ArmsContent::WeaponTemplate(kind.model), [&kind] { return MakeWeapon(kind, false); });
      Templates::Register(ArmsContent::WeaponPropTemplate(kind.model), [&kind] { return MakeWeapon(kind, true); });
      if (kind.dropsMagazine)
        Templates::Register(ArmsContent::MagazineTemplate(kind.model), [&kind] { return MakeMagazine(kind); });
    }
    for (const GadgetKind& kind : GadgetTable::All()) {
      Templates::Register(ArmsContent::GadgetTemplate(kind.model), [&kind] { return MakeGadget(kind, false); });
      Templates::Register(ArmsContent::GadgetPropTemplate(kind.model), [&kind] { return MakeGadget(kind, true); });
    }
    // Inside the same block, so that the effects and soldier models are registered from here once
    // as well.
    RegisterEffectTemplates();
    RegisterSoldierModels();
  });
}
