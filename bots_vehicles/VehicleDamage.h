#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Transform;
class VehicleControl;

// The end of a vehicle's life. The host watches its health and orders the burn or the
// immediate explosion; every copy then plays the burn (fires along the hull, a fire sound,
// health ticking down) and, once the host destroys the vehicle, leaves a wreck and applies
// the blast to everything around. A tank also breaks breakable objects it drives into.
//
// Each copy computes its own blast damage and its own rams from its own picture of the
// world, so peers may disagree on which walls stand after a ram and on who a wreck's blast
// reached; the blast credits nobody either way.
class VehicleDamage : public Component {
 public:
  // The burn lasts this long, a fire catching at each leak spot this far apart.
  static constexpr float BURN_TIME = 5.f;
  static constexpr float LEAK_GAP = 0.5f;
  // The fire is heard only this close to the camera.
  static constexpr float FIRE_SOUND_DISTANCE = 50.f;
  static constexpr float WRECK_MASS = 3000.f;
  static constexpr float WRECK_DRAG = 0.5f;
  static constexpr float WRECK_LIFETIME = 30.f;
  // A contact this fast breaks the sides of a breakable object within the radius.
  static constexpr float RAM_SPEED = 2.f;
  static constexpr float RAM_RADIUS = 15.f;
  static constexpr int RAM_DAMAGE = 100;

  // The points where fires start, in the order they catch.
  std::vector<Ref<Transform>> fireLeakSpots;
  Ref<VehicleControl> vehicleControl;
  // Host: the burn has been ordered; the immediate explosion has been ordered.
  bool exploding = false;
  bool tooHot = false;
  RoutineHandle explodeRoutine;

  // The host's orders for a health: the burn at or below 2 health, the immediate
  // explosion at or below -8; each only once.
  struct Orders {
    bool burn = false;
    bool explode = false;
    friend bool operator==(const Orders&, const Orders&) = default;
  };
  static Orders HealthOrders(int health, bool exploding, bool tooHot);
  static bool RamBreaks(float relativeSpeed) { return relativeSpeed >= RAM_SPEED; }

  // Starts the destruction afresh on this copy; fires already burning stay.
  void FireAndExplode(bool catchFire);
  // The wreck and the blast, on this copy, while a match runs.
  void Explode();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine Destruction(bool catchFire);
  void CatchFire(Transform& spot);
};
