#include "content/TankTemplates.h"

#include <memory>
#include <mutex>
#include <string>

#include "bots_vehicles/VehicleControl.h"
#include "content/ArmsAssets.h"
#include "content/MeshBuilder.h"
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
// A seat's view of the world from inside: a slit's width in yaw, little pitch.
constexpr Vector2 INTERIOR_LIMIT{12.f, 30.f};
constexpr Vector2 SCOPE_LIMIT{8.f, 12.f};

// One seat as the template lays it out: where the crewman's eyes are, and its gun, if any.
struct SeatPlan {
  Vector3 eyes;
  // The gun's pivot, under the turret when the seat has one; none for a passenger.
  bool armed;
  bool cannon;
  Vector3 gunPivot;
  bool interior;
  bool hidden;
};

struct TankPlan {
  std::string_view name;
  VehicleModel model;
  float length, width;
  Color paint, trim;
  // The Firefly's turret turns; the Jagdpanther's gun sits in its casemate.
  bool turret;
  BoxShape upperBox;
  float gunLength;
  float topSpeed;
  SeatPlan seats[4];
};

const TankPlan TANKS[] = {
    {TankTemplates::JAGDPANTHER, VehicleModel::jagdpanther, 7.f, 3.3f, GER_PAINT, GER_STRIPE, false,
     {{0.f, DECK + 0.52f, -0.35f}, {2.9f, 1.05f, 4.2f}}, 4.2f, 12.f,
     {{{-0.5f, 2.1f, 1.2f}, true, true, {0.f, DECK + 0.55f, 1.85f}, true, true},
      {{0.6f, 2.7f, -0.6f}, true, false, {0.6f, DECK + 1.25f, -0.3f}, false, false},
      {{-0.6f, 2.f, -1.4f}, false, false, {}, false, true},
      {{0.6f, 2.f, -1.4f}, false, false, {}, false, true}}},
    {TankTemplates::SHERMAN_FIREFLY, VehicleModel::shermanFirefly, 5.9f, 2.7f, UK_PAINT, UK_DARK, true,
     {{0.f, DECK + 0.38f, -0.3f}, {1.9f, 0.75f, 1.9f}}, 3.6f, 11.f,
     {{{-0.4f, 2.2f, 0.f}, true, true, {0.f, 0.4f, 0.9f}, true, true},
      {{0.5f, 1.9f, 1.6f}, true, false, {0.5f, 1.4f, 2.6f}, true, true},
      {{0.f, 2.9f, -0.6f}, false, false, {}, false, false},
      {{0.f, 2.f, -2.f}, false, false, {}, false, true}}},
};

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
  for (float x : {-(plan.width * 0.5f - 0.3f), plan.width * 0.5f - 0.3f})
    builder.AddBox({0.6f, 1.f, plan.length * 0.96f}, TRACKS, {{x, 0.5f, 0.f}});
  builder.AddBox({plan.width - 1.f, 0.8f, plan.length * 0.9f}, plan.trim, {{0.f, 0.75f, 0.f}});
  builder.AddFrustum(plan.width, plan.length * 0.92f, plan.width * 0.9f, plan.length * 0.7f, 0.5f,
                     -0.1f * plan.length, plan.paint, {{0.f, 1.05f, 0.f}});
  return builder.Build(std::string(plan.name) + "Hull");
}

// The casemate or the turret, about its own origin on the deck.
std::shared_ptr<Mesh> UpperMesh(const TankPlan& plan) {
  MeshBuilder builder;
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
  builder.AddCylinder(radius, length, 6, GUN_STEEL, {Vector3::zero, Quaternion::Euler(90.f, 0.f, 0.f)});
  return builder.Build(name);
}

Object* MakeTank(const TankPlan& plan) {
  Object* root = Object::Create(plan.name);
  root->tag = "Vehicle";
  root->layer = Physics::VehicleLayer;
  root->AddComponent<NetworkIdentity>();
  auto* body = root->AddComponent<Rigidbody>();
  body->SetMass(MASS);
  body->drag = 0.5f;
  body->angularDrag = 2.f;
  auto* vehicle = root->AddComponent<VehicleControl>();
  vehicle->vehicleType = VehicleType::tank;
  vehicle->vehicleModel = plan.model;
  vehicle->topSpeed = plan.topSpeed;
  const std::string key(plan.name);

  Object* hull = Child(*root, "Hull");
  AddModel(*hull, ArmsAssets::SharedMesh(key + "/Hull", [&] { return HullMesh(plan); }));
  AddBox(*hull, {{0.f, DECK * 0.5f, 0.f}, {plan.width, DECK, plan.length}});
  Object* upper = Child(*root, plan.turret ? "Turret" : "Casemate", {0.f, DECK, plan.turret ? -0.3f : -0.2f});
  AddModel(*upper, ArmsAssets::SharedMesh(key + "/Upper", [&] { return UpperMesh(plan); }));
  BoxShape upperBox = plan.upperBox;
  upperBox.center -= upper->transform().localPosition();
  AddBox(*upper, upperBox);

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
      interior->SetActive(false);
      seat.interiorObj = interior;
    }
    if (layout.armed) {
      // The main gun turns with the turret; the Jagdpanther's only in its mount.
      const bool onTurret = layout.cannon && plan.turret;
      Object* mount = onTurret ? upper : root;
      Object* pivot = Child(*mount, layout.cannon ? "Gun" : "MachineGun" + std::to_string(i), layout.gunPivot);
      const float length = layout.cannon ? plan.gunLength : 1.1f;
      const float radius = layout.cannon ? 0.09f : 0.04f;
      AddModel(*pivot, ArmsAssets::SharedMesh(key + "/Barrel" + std::to_string(i),
                                  [&] { return BarrelMesh(length, radius, key + "Barrel"); }));
      seat.weapon.isCannon = layout.cannon;
      seat.weapon.fireRate = layout.cannon ? 4.f : 0.1f;
      seat.weapon.weaponTransform = &pivot->transform();
      if (onTurret) seat.turret = &upper->transform();
      if (layout.cannon) seat.viewFOV = {40.f, 20.f};
    }
    vehicle->vehicleSeats.push_back(std::move(seat));
  }

  Object* shadow = Child(*root, "ShadowProjector");
  auto* projector = shadow->AddComponent<Projector>();
  projector->orthographic = true;
  projector->orthographicSize = plan.length * 0.6f;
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
  std::call_once(once, [] {
    for (const TankPlan& plan : TANKS) Templates::Register(std::string(plan.name), [&plan] { return MakeTank(plan); });
  });
}
