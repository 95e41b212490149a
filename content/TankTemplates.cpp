/*
 * Turns each row of TANKS into a tank template. RegisterTankTemplates hands Templates one factory
 * per row; MakeTank then builds the root's components, hull, casemate or turret, running gear,
 * sounds, leak spots and seats, in that order. Meshes go through ArmsAssets under keys so that
 * tanks can share them, while objects and components are made anew in each call. Positions are in
 * the root's space, with the ground at y = 0 and +z forward, save for guns mounted on the turret.
 * The vehicle components reach their child objects through the pointers stored here.
 */
#include "content/TankTemplates.h"

#include <memory>
#include <mutex>
#include <string>

#include "bots_vehicles/TankControl.h"
#include "bots_vehicles/TankRules.h"
#include "bots_vehicles/VehicleControl.h"
#include "bots_vehicles/VehicleDamage.h"
#include "bots_vehicles/VehicleSoundModule.h"
#include "bots_vehicles/VehicleSwingarm.h"
#include "content/ArmsAssets.h"
#include "content/MeshBuilder.h"
#include "content/SoundSynth.h"
#include "content/SoundTable.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"

namespace {
constexpr Color TRACKS{0.12f, 0.11f, 0.10f};
constexpr Color GUN_STEEL{0.20f, 0.21f, 0.21f};
constexpr Color GER_PAINT{0.62f, 0.55f, 0.36f};
constexpr Color GER_STRIPE{0.36f, 0.40f, 0.26f};
constexpr Color UK_PAINT{0.33f, 0.36f, 0.24f};
constexpr Color UK_DARK{0.26f, 0.28f, 0.19f};
constexpr float MASS = 30000.f;
// The hull's top, on which the casemate or the turret sits.
constexpr float DECK = 1.55f;
// The road wheels, five a side, all driven: at rest each sits half its travel in, so that
// the tracks touch the ground while the hull's box stays clear of it.
constexpr int WHEELS_PER_SIDE = 5;
constexpr float WHEEL_RADIUS = 0.42f;
constexpr float WHEEL_TRAVEL = 0.3f;
// 0.42 + 0.15 = 0.57: the wheel can hang from there down to 0.27, and halfway, at 0.42, it is one
// radius above the ground, so the tyre touches y = 0.
constexpr float WHEEL_CENTRE = WHEEL_RADIUS + WHEEL_TRAVEL * 0.5f;
constexpr float HULL_CLEARANCE = 0.45f;
constexpr float WHEEL_SPRING = 120000.f;
constexpr float WHEEL_DAMPER = 25000.f;
constexpr float MAX_TORQUE = 4500.f;
// The suspension arm turns this many degrees per metre its wheel rises.
constexpr float ARM_DEGREES_PER_METRE = 60.f;
// The guns: shells and machine-gun rounds in m/s, and the main gun's shove on the hull.
constexpr int SHELL_SPEED = 600;
constexpr int ROUND_SPEED = 700;
constexpr int CANNON_KICK = 60000;
constexpr float CANNON_RATE = 4.f;
constexpr float GUN_RATE = 0.1f;
constexpr float GUN_OVERHEAT = 6.f;
constexpr float CANNON_TURN = 20.f;
constexpr float GUN_TURN = 90.f;
// Degrees either side: the casemate's gun is held in its mount, the others only in pitch.
constexpr Vector2 CASEMATE_LIMIT{10.f, 12.f};
// In these limits x is pitch and y is yaw. The zero yaw here means the turret may turn all the way
// round, not that it is locked.
constexpr Vector2 TURRET_LIMIT{10.f, 0.f};
constexpr Vector2 BOW_GUN_LIMIT{15.f, 25.f};
constexpr Vector2 TOP_GUN_LIMIT{25.f, 0.f};
// A seat's view of the world from inside: a slit's width in yaw, little pitch.
constexpr Vector2 INTERIOR_LIMIT{12.f, 30.f};
constexpr Vector2 SCOPE_LIMIT{8.f, 12.f};

// One seat as the template lays it out: where the crewman's eyes are, and its gun, if any.
struct SeatPlan {
  // In the root's space, even for a crewman who sits in the turret.
  Vector3 eyes;
  // The gun's pivot, under the turret when the seat has one; none for a passenger.
  bool armed;
  bool cannon;
  // Measured from whatever the gun is mounted on. The Firefly's main gun at {0, 0.4, 0.9} hangs
  // under the turret at {0, 1.55, -0.3}, so it sits at {0, 1.95, 0.6} on the tank; the
  // Jagdpanther's pivots are in the root's space already.
  Vector3 gunPivot;
  bool interior;
  bool hidden;
  // A machine gun on the turret's roof, which turns with the turret.
  bool onTurret = false;
};

struct TankPlan {
  std::string_view name;
  VehicleModel model;
  float length, width;
  Color paint, trim;
  // The Firefly's turret turns; the Jagdpanther's gun sits in its casemate.
  bool turret;
  // Given in the root's space; MakeTank shifts it into the space of the casemate or turret that
  // carries the collider.
  BoxShape upperBox;
  float gunLength;
  float topSpeed;
  WeaponModel machineGun;
  // MakeTank walks the whole array, so a row left out would still become an unarmed seat. The
  // position in the array is the seat's index, and it also goes into object names and barrel mesh
  // keys.
  SeatPlan seats[4];
  // Where fires break out when it burns, in the order they catch.
  Vector3 leakSpots[4];
};

// The rows are filled by position, so a field added or moved in TankPlan or SeatPlan must be
// matched in both tanks. This array must also live as long as the program, because the registered
// factories refer to its elements.
const TankPlan TANKS[] = {
    {TankTemplates::JAGDPANTHER, VehicleModel::jagdpanther, 7.f, 3.3f, GER_PAINT, GER_STRIPE, false,
     {{0.f, DECK + 0.52f, -0.35f}, {2.9f, 1.05f, 4.2f}}, 4.2f, 12.f, WeaponModel::MG34,
     {{{-0.5f, 2.1f, 1.2f}, true, true, {0.f, DECK + 0.55f, 1.85f}, true, true},
      {{0.6f, 2.7f, -0.6f}, true, false, {0.6f, DECK + 1.25f, -0.3f}, false, false},
      {{-0.6f, 2.f, -1.4f}, false, false, {}, false, true},
      {{0.6f, 2.f, -1.4f}, false, false, {}, false, true}},
     {{0.f, DECK + 0.2f, -2.9f}, {-1.1f, DECK, -1.8f}, {1.1f, DECK, 0.4f}, {0.f, DECK + 1.1f, -0.8f}}},
    {TankTemplates::SHERMAN_FIREFLY, VehicleModel::shermanFirefly, 5.9f, 2.7f, UK_PAINT, UK_DARK, true,
     {{0.f, DECK + 0.38f, -0.3f}, {1.9f, 0.75f, 1.9f}}, 3.6f, 11.f, WeaponModel::M2Browning,
     {{{-0.4f, 2.2f, 0.f}, true, true, {0.f, 0.4f, 0.9f}, true, true},
      {{0.5f, 1.9f, 1.6f}, true, false, {0.5f, 1.4f, 2.6f}, true, true},
      {{0.f, 2.9f, -0.6f}, true, false, {0.35f, 0.95f, -0.2f}, false, false, true},
      {{0.f, 2.f, -2.f}, false, false, {}, false, true}},
     {{0.f, DECK + 0.1f, -2.5f}, {-0.9f, DECK, -1.4f}, {0.9f, DECK, 1.f}, {0.f, DECK + 0.9f, -0.4f}}},
};

// The position is local to the parent. The layer is copied once, here, so a parent's layer has to
// be set before its children are made.
Object* Child(Object& parent, std::string_view name, Vector3 position = Vector3::zero) {
  Object* child = Object::Create(name);
  child->transform().SetParent(&parent.transform(), false);
  child->transform().SetLocalPosition(position);
  child->layer = parent.layer;
  return child;
}

void AddModel(Object& object, std::shared_ptr<Mesh> mesh) {
  object.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  object.AddComponent<MeshRenderer>()->SetSharedMaterial(ArmsAssets::ArmsMaterial());
}

void AddBox(Object& object, const BoxShape& box) {
  auto* collider = object.AddComponent<BoxCollider>();
  collider->SetCenter(box.center);
  collider->SetSize(box.size);
}

std::shared_ptr<Mesh> HullMesh(const TankPlan& plan) {
  MeshBuilder builder;
  // The trim box fills the space between the tracks; the painted frustum starts at 1.05 and is 0.5
  // high, so its top meets DECK at 1.55. Change DECK and this has to follow, or the upper part
  // floats or sinks.
  builder.AddBox({plan.width - 1.f, 0.8f, plan.length * 0.9f}, plan.trim, {{0.f, 0.75f, 0.f}});
  builder.AddFrustum(plan.width, plan.length * 0.92f, plan.width * 0.9f, plan.length * 0.7f, 0.5f,
                     -0.1f * plan.length, plan.paint, {{0.f, 1.05f, 0.f}});
  return builder.Build(std::string(plan.name) + "Hull");
}

// One track about its own centre line, drawn by its own renderer so that it can scroll.
std::shared_ptr<Mesh> TrackMesh(const TankPlan& plan) {
  MeshBuilder builder;
  builder.AddBox({0.6f, 1.f, plan.length * 0.96f}, TRACKS, {{0.f, 0.5f, 0.f}});
  return builder.Build(std::string(plan.name) + "Track");
}

std::shared_ptr<Mesh> WheelMesh() {
  MeshBuilder builder;
  builder.AddCylinder(WHEEL_RADIUS, 0.2f, 8, GUN_STEEL, {Vector3::zero, Quaternion::Euler(0.f, 0.f, 90.f)});
  return builder.Build("TankWheel");
}

// The tracks share one material in the template; each tank makes its own copy of it.
std::shared_ptr<Material> TrackMaterial() {
  // One copy per thread, made on first use, so no lock is needed. Copying keeps the tracks' name
  // and any change to their material away from the arms material that the other parts use.
  static thread_local std::shared_ptr<Material> material;
  if (!material) {
    material = std::make_shared<Material>(*ArmsAssets::ArmsMaterial());
    material->name = "TankTracks";
  }
  return material;
}

// The casemate or the turret, about its own origin on the deck.
std::shared_ptr<Mesh> UpperMesh(const TankPlan& plan) {
  MeshBuilder builder;
  // Both shapes start at y = 0 and rise to the height of the plan's upperBox, 0.75 for the turret
  // and 1.05 for the casemate, so that what is seen and what is hit agree.
  if (plan.turret) {
    builder.AddCylinder(0.95f, 0.75f, 8, plan.paint, plan.trim);
    builder.AddBox({0.6f, 0.5f, 0.3f}, plan.trim, {{0.f, 0.4f, 0.95f}});
  } else {
    builder.AddFrustum(2.9f, 4.2f, 2.2f, 3.f, 1.05f, -0.35f, plan.paint);
    builder.AddFrustum(0.8f, 0.5f, 0.6f, 0.4f, 0.6f, 0.f, plan.trim, {{0.f, 0.25f, 2.05f}});
  }
  return builder.Build(std::string(plan.name) + "Upper");
}

// A barrel along the pivot's forward axis.
std::shared_ptr<Mesh> BarrelMesh(float length, float radius, const std::string& name) {
  MeshBuilder builder;
  // The cylinder grows from its base along y; turning it 90 degrees about x lays it along +z, so
  // the far end is at z = length, where AddSeatGun puts the muzzle.
  builder.AddCylinder(radius, length, 6, GUN_STEEL, {Vector3::zero, Quaternion::Euler(90.f, 0.f, 0.f)});
  return builder.Build(name);
}

AudioSource* LoopingSource(Object& parent, std::string_view name, const SoundRecipe& sound, float maxDistance) {
  auto* source = Child(parent, name)->AddComponent<AudioSource>();
  source->clip = SoundBank::Clip(sound);
  source->loop = true;
  source->playOnAwake = true;
  // The loop runs from the start but silently; whoever holds the returned source makes it heard by
  // raising the volume.
  source->volume = 0.f;
  source->spatialBlend = 1.f;
  source->maxDistance = maxDistance;
  return source;
}

ParticleSystem* Particles(Object& parent, std::string_view name, Vector3 at, bool playing) {
  auto* particles = Child(parent, name, at)->AddComponent<ParticleSystem>();
  particles->main.playOnAwake = playing;
  particles->main.loop = playing;
  // With playing false the system neither starts, loops nor emits over time, so particles come
  // only when other code asks for them, as for a muzzle flash.
  particles->emission.rateOverTime = playing ? 20.f : 0.f;
  return particles;
}

// Five driven wheels a side on their suspension arms, the two tracks, and the dust and
// debris they throw.
void AddRunningGear(Object& root, TankControl& tank, const TankPlan& plan) {
  const std::string key(plan.name);
  // Half the 0.6 wide track is taken off half the hull's width, so the track's outer edge is flush
  // with the side: 1.65 - 0.3 = 1.35 for the Jagdpanther.
  const float track = plan.width * 0.5f - 0.3f;
  for (const TankControl::Sides side : {TankControl::Sides::left, TankControl::Sides::right}) {
    const bool left = side == TankControl::Sides::left;
    const float x = left ? -track : track;
    Object* trackObject = Child(root, left ? "TrackL" : "TrackR", {x, 0.f, 0.f});
    // Left and right use the same mesh, since it is drawn about its own centre line; only the
    // object's x differs.
    trackObject->AddComponent<MeshFilter>()->SetSharedMesh(
        ArmsAssets::SharedMesh(key + "/Track", [&] { return TrackMesh(plan); }));
    auto* renderer = trackObject->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(TrackMaterial());
    (left ? tank.trackRendererL : tank.trackRendererR) = renderer;
    for (int i = 0; i < WHEELS_PER_SIDE; ++i) {
      // Spreads the wheels evenly from 0.4 of the length in front to 0.4 behind. For a length of 7
      // that gives 2.8, 1.4, 0, -1.4 and -2.8. The division is done in float and needs at least
      // two wheels a side.
      const float z = plan.length * (0.4f - 0.8f * static_cast<float>(i) / (WHEELS_PER_SIDE - 1));
      const std::string n = std::string(left ? "L" : "R") + std::to_string(i);
      auto* collider = Child(root, "WheelCollider" + n, {x, 0.f, z})->AddComponent<WheelCollider>();
      collider->radius = WHEEL_RADIUS;
      collider->suspensionDistance = WHEEL_TRAVEL;
      collider->center = {0.f, WHEEL_CENTRE, 0.f};
      // The last value sets the spring's target at half travel and belongs with the half in
      // WHEEL_CENTRE; changing one alone would lift the tracks off the ground or press them into
      // it.
      collider->suspensionSpring = {WHEEL_SPRING, WHEEL_DAMPER, 0.5f};
      // The bone stays on the track's centre line and is what the suspension arm follows, while
      // the visible wheel stands 0.25 further out.
      Object* bone = Child(root, "WheelBone" + n, {x, WHEEL_RADIUS, z});
      Object* wheel = Child(root, "Wheel" + n, {x + (left ? -0.25f : 0.25f), WHEEL_RADIUS, z});
      // The key carries no tank name because the wheel's shape doesn't depend on the plan, so both
      // tanks can use one mesh.
      AddModel(*wheel, ArmsAssets::SharedMesh("TankWheel", WheelMesh));
      TankControl::WheelSet set;
      set.wheelSide = side;
      set.isMotor = true;
      set.wheelCollider = collider;
      set.wheelBone = &bone->transform();
      set.wheelMesh = &wheel->transform();
      // Left wheels go in first, front to back, then the right ones; swingarms are pushed in the
      // same order, so equal indices belong together.
      tank.wheels.push_back(std::move(set));
      auto* arm = Child(root, "Swingarm" + n, {x, WHEEL_RADIUS + 0.3f, z + 0.5f})->AddComponent<VehicleSwingarm>();
      arm->target = &bone->transform();
      arm->targetAxis = TankRules::AXIS_Y;
      // Over the full travel of 0.3 the arm turns 0.3 * 60 = 18 degrees.
      arm->rotationScale = ARM_DEGREES_PER_METRE;
      tank.swingarms.push_back(arm);
    }
  }
  tank.trackDustParticle = Particles(root, "TrackDust", {0.f, 0.2f, -plan.length * 0.5f}, true);
  tank.trackLParticle = Particles(root, "TrackDebrisL", {-track, 0.1f, -plan.length * 0.4f}, true);
  tank.trackRParticle = Particles(root, "TrackDebrisR", {track, 0.1f, -plan.length * 0.4f}, true);
  tank.tracksSound = LoopingSource(root, "TracksSound", {key + "Tracks", SoundKind::Tracks, 2.f, 0.f, 9.f, 0.6f}, 80.f);
}

void AddEngineSound(Object& root, const TankPlan& plan) {
  const std::string key(plan.name);
  auto* engine = root.AddComponent<VehicleSoundModule>();
  // Each layer is a two-second clip that holds a whole number of throbs, 24, 16 and 10, so the
  // loop comes round on the beat. The tank's name in the clip name keeps the two tanks' recipes
  // apart.
  const auto layer = [&](std::string_view name, float pitch, float throb, float gain, float reach) {
    const std::string clip = key + std::string(name);
    return LoopingSource(root, name, {clip, SoundKind::Engine, 2.f, pitch, throb, gain}, reach);
  };
  engine->engineHigh = layer("EngineHigh", 110.f, 12.f, 0.6f, 150.f);
  engine->engineMid = layer("EngineMid", 70.f, 8.f, 0.7f, 150.f);
  engine->engineLow = layer("EngineLow", 42.f, 5.f, 0.8f, 120.f);
  engine->angularVelAxis = TankRules::AXIS_Y;
  engine->angularVelInfluence = {0.f, 0.1f, 0.f};
}

// A seat's gun: its pivot with a barrel that kicks back, the muzzle at the barrel's end, and
// the gun's sound, a shot for the main gun and a loop with its tail for a machine gun.
void AddSeatGun(VehicleControl::VehicleSeat& seat, Object& mount, const SeatPlan& layout, const TankPlan& plan,
                size_t index) {
  const std::string key(plan.name);
  // The pivot is what aims and the barrel under it is what recoils, so the kick doesn't disturb
  // the aim.
  Object* pivot = Child(mount, layout.cannon ? "Gun" : "MachineGun" + std::to_string(index), layout.gunPivot);
  Object* barrel = Child(*pivot, "Barrel");
  const float length = layout.cannon ? plan.gunLength : 1.1f;
  const float radius = layout.cannon ? 0.09f : 0.04f;
  // The index is in the key because one tank carries barrels of different sizes: 4.2 long for the
  // Jagdpanther's main gun, 1.1 for its machine gun.
  AddModel(*barrel, ArmsAssets::SharedMesh(key + "/Barrel" + std::to_string(index),
                               [&] { return BarrelMesh(length, radius, key + "Barrel"); }));
  VehicleControl::VehicleWeapon& gun = seat.weapon;
  gun.isCannon = layout.cannon;
  gun.weaponId = layout.cannon ? 0 : static_cast<int32_t>(plan.machineGun);
  gun.fireRate = layout.cannon ? CANNON_RATE : GUN_RATE;
  gun.bulletSpeed = layout.cannon ? SHELL_SPEED : ROUND_SPEED;
  gun.overheatDuration = layout.cannon ? 0.f : GUN_OVERHEAT;
  gun.kickBackForce = layout.cannon ? CANNON_KICK : 0;
  gun.rotationSpeed = layout.cannon ? CANNON_TURN : GUN_TURN;
  // Only onTurret selects the roof gun's limits. The Jagdpanther's upper machine gun leaves it
  // false, as the casemate doesn't turn, and so gets the 15 and 25 degrees of a bow gun.
  gun.rotationLimit = layout.cannon ? (plan.turret ? TURRET_LIMIT : CASEMATE_LIMIT)
                                    : (layout.onTurret ? TOP_GUN_LIMIT : BOW_GUN_LIMIT);
  gun.weaponTransform = &pivot->transform();
  gun.barrelKick = &barrel->transform();
  // A child of the barrel, so the flash moves with the recoil and stays at the barrel's end.
  gun.muzzle = Particles(*barrel, "Muzzle", {0.f, 0.f, length}, false);
  auto* sound = Child(*pivot, "GunSound")->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->spatialBlend = 1.f;
  sound->maxDistance = layout.cannon ? 1500.f : 600.f;
  // A machine gun loops its first clip, so it has to be stopped when firing ends; the main gun's
  // shot plays out once.
  sound->loop = !layout.cannon;
  if (layout.cannon) {
    gun.weaponSoundClips.push_back(SoundBank::Clip({key + "Cannon", SoundKind::Report, 1.6f, 70.f, 0.f, 1.f}));
  } else {
    // The order matters: the loop is clip 0 and the tail clip 1. The loop's 10 reports a second
    // match GUN_RATE, 1 / 0.1, so change the two together.
    gun.weaponSoundClips.push_back(
        SoundBank::Clip({key + "MachineGun", SoundKind::ReportLoop, 1.f, 420.f, 10.f, 0.8f}));
    gun.weaponSoundClips.push_back(SoundBank::Clip({key + "MachineGunTail", SoundKind::Tail, 0.8f, 420.f, 0.f, 0.5f}));
  }
  gun.weaponSound = sound;
}

Object* MakeTank(const TankPlan& plan) {
  Object* root = Object::Create(plan.name);
  root->tag = "Vehicle";
  // Set before the first child is made, since Child copies the layer at that moment.
  root->layer = Physics::VehicleLayer;
  root->AddComponent<NetworkIdentity>();
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(MASS);
  body->drag = 0.5f;
  body->angularDrag = 2.f;
  auto* vehicle = root->AddComponent<VehicleControl>();
  vehicle->vehicleType = VehicleType::tank;
  vehicle->vehicleModel = plan.model;
  auto* tank = root->AddComponent<TankControl>();
  tank->rigid = body;
  tank->topSpeed = plan.topSpeed;
  tank->maxTorque = MAX_TORQUE;
  // At 0.6 it lies below the middle of the hull's box, which is at 1.0, and so helps keep the tank
  // from tipping over.
  tank->centerOfMass = &Child(*root, "CenterOfMass", {0.f, 0.6f, 0.f})->transform();
  auto* damage = root->AddComponent<VehicleDamage>();
  const std::string key(plan.name);

  Object* hull = Child(*root, "Hull");
  AddModel(*hull, ArmsAssets::SharedMesh(key + "/Hull", [&] { return HullMesh(plan); }));
  // The box spans 0.45 to 1.55, so it is 1.1 high with its centre at 1.0.
  AddBox(*hull, {{0.f, (DECK + HULL_CLEARANCE) * 0.5f, 0.f}, {plan.width, DECK - HULL_CLEARANCE, plan.length}});
  // This origin is also the axis the turret turns about.
  Object* upper = Child(*root, plan.turret ? "Turret" : "Casemate", {0.f, DECK, plan.turret ? -0.3f : -0.2f});
  AddModel(*upper, ArmsAssets::SharedMesh(key + "/Upper", [&] { return UpperMesh(plan); }));
  BoxShape upperBox = plan.upperBox;
  // From the root's space to the upper part's own: the Firefly's centre {0, 1.93, -0.3} becomes
  // {0, 0.38, 0}, right on the turning axis, so the collider turns in place with the turret.
  upperBox.center -= upper->transform().localPosition();
  AddBox(*upper, upperBox);
  AddRunningGear(*root, *tank, plan);
  AddEngineSound(*root, plan);
  // Pushed in the plan's order, which is the order in which the fires catch. The spots hang on the
  // root and don't follow the turret.
  for (size_t i = 0; i < std::size(plan.leakSpots); ++i)
    damage->fireLeakSpots.push_back(&Child(*root, "FireLeak" + std::to_string(i), plan.leakSpots[i])->transform());

  for (size_t i = 0; i < std::size(plan.seats); ++i) {
    const SeatPlan& layout = plan.seats[i];
    VehicleControl::VehicleSeat seat;
    seat.seat = &Child(*root, "Seat" + std::to_string(i), layout.eyes)->transform();
    seat.hideCharacterModel = layout.hidden;
    seat.characterAnimation = layout.hidden ? "Seated" : "Commander";
    seat.interiorViewLimit = INTERIOR_LIMIT;
    seat.scopeViewLimit = SCOPE_LIMIT;
    if (layout.interior) {
      Object* interior = Child(*root, "Interior" + std::to_string(i), layout.eyes);
      // Starts switched off, so the inside isn't drawn until the seat's view calls for it.
      interior->SetActive(false);
      seat.interiorObj = interior;
    }
    if (layout.armed) {
      // The main gun turns with the turret, and so does a gun on the turret's roof; the
      // Jagdpanther's main gun only in its mount.
      const bool turns = (layout.cannon || layout.onTurret) && plan.turret;
      AddSeatGun(seat, turns ? *upper : *root, layout, plan, i);
      // Only the main gunner gets the turret to turn. The roof gunner's weapon rides on it, but
      // his seat has no turret set, so aiming his gun doesn't swing the main one.
      if (layout.cannon && plan.turret) seat.turret = &upper->transform();
      if (layout.cannon) seat.viewFOV = {40.f, 20.f};
    }
    // The seat is moved away here, so anything it needs must be filled in before. Seats end up in
    // the plan's order, the main gunner first.
    vehicle->vehicleSeats.push_back(std::move(seat));
  }

  Object* shadow = Child(*root, "ShadowProjector");
  auto* projector = shadow->AddComponent<Projector>();
  projector->orthographic = true;
  projector->orthographicSize = plan.length * 0.6f;
  // Held 6 above the tank by projectorAdjust below, a depth of 12 reaches 6 under the tank's
  // origin, enough to find the ground on a slope.
  projector->farClipPlane = 12.f;
  projector->material = std::make_shared<Material>();
  projector->material->name = "TankShadow";
  vehicle->shadowProjector = projector;
  vehicle->projectorAdjust = {0.f, 6.f, 0.f};

  auto* repairSound = Child(*root, "OtherSound")->AddComponent<AudioSource>();
  repairSound->playOnAwake = false;
  repairSound->spatialBlend = 1.f;
  repairSound->maxDistance = 60.f;
  vehicle->otherSoundSource = repairSound;
  return root;
}
}  // namespace

void RegisterTankTemplates() {
  static std::once_flag once;
  // Repeated calls register nothing twice, and a call from another thread waits until the first
  // has finished.
  std::call_once(once, [] {
    // Capturing plan by reference is sound because it names an element of TANKS, not the loop's
    // own copy.
    for (const TankPlan& plan : TANKS) Templates::Register(std::string(plan.name), [&plan] { return MakeTank(plan); });
  });
}
