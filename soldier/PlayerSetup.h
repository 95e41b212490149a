#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/net/NetworkBehaviour.h"

class Object;
class PlayerControl;

// Registers each copy of a player object, marks the owner's copy as the local player and
// turns every other copy into a remote copy.
class PlayerSetup : public NetworkBehaviour {
 public:
  // Objects only the owner's copy uses (first-person camera rig and the like).
  std::vector<Ref<Object>> gameObjectsToDisable;
  Ref<PlayerControl> player;

  void OnStartClient() override;
  void Start() override;
  void OnDisable() override;
};
