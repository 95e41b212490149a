#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"

class AudioSource;
class CanvasGroup;
class CharacterGraphics;
class Image;
class VehicleControl;
struct InventoryItem;

// A bot: a soldier driven by the host. Every peer holds a copy; the host's copy
// (imServer) simulates it. Known everywhere by its entity key, "NPC" + its network id,
// which is also its object name.
class NpcControl : public NetworkBehaviour {
 public:
  // This copy runs on the host; set at set-up.
  bool imServer = false;
  // "Red" or "Blue"; client copies start as "Blue" until the host's state arrives.
  std::string team = "Blue";
  // At 0 or below the bot dies.
  int health = 100;
  bool dead = false;
  // 0 standing, 1 crouching, 2 prone.
  int crouch = 0;
  int kills = 0;
  // Where the last shooter stood.
  Vector3 gotHitFrom = Vector3::zero;
  // The rigid body's velocity as of the last physics step, in m/s.
  Vector3 myRigidVel = Vector3::zero;
  Ref<AudioSource> vocal;
  // Network id of the vehicle to sit in, 0 for none; seat -1 is none.
  uint32_t currentVehicleId = 0;
  int currentVehicleSeat = 0;
  // The vehicle the bot sits in, set when it boards.
  Ref<VehicleControl> currentVehicle;
  // The item in the hand.
  std::shared_ptr<InventoryItem> inventoryProp;
  // The overhead name label and its team-coloured image.
  Ref<CanvasGroup> playerLabel;
  Ref<Image> labelImg;
  // Metres from the match's active camera.
  float localCamDist = 0.f;
  Ref<CharacterGraphics> characterGraphics;

  int Health() const { return health; }
  void SetHealth(int value) { health = value; }

  // Runs once per copy, on its start on the network or its first frame, whichever comes first.
  void SetupNPC();
  // Keeps the shooter's position; the zero vector, sent when there is no shooter, is not kept.
  void GotHitFrom(const Vector3& _hitPos);
  bool IsInVehicle() const;
  // Seated in a seat that hides its occupant's soldier model.
  bool ShouldHideCharacter() const;

  void OnStartClient() override;
  void Start() override;
  void OnDisable() override;

 private:
  bool setUp_ = false;
};
