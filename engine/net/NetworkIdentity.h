#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class NetworkBehaviour;
class NetworkConnection;

// Makes an object networked: the host spawns it with a network id and an owner, and every
// copy of it, on every peer, has the same id. Its NetworkBehaviours (on the object and its
// children, in hierarchy order) take part in remote calls.
class NetworkIdentity : public Component {
 public:
  // Non-zero marks an object of a scene, matched across peers by this id: the scene
  // builder sets it, the same on every peer that builds the scene. Spawned templates keep 0.
  uint32_t sceneId = 0;

  // 0 until spawned.
  uint32_t netId() const { return netId_; }
  // Spawned by this peer's server.
  bool isServer() const { return isServer_; }
  // Spawned on this peer's client (the host's own client included).
  bool isClient() const { return isClient_; }
  // Its server stopped and destroys it at the end of this frame.
  bool takenDown() const { return takenDown_; }
  // This peer's player object.
  bool isLocalPlayer() const { return isLocalPlayer_; }
  // This peer's client owns the object: its commands may go out from here.
  bool isOwned() const { return isOwned_; }
  bool hasAuthority() const { return isOwned_; }
  // On the host: the connection that owns the object, or null for the host's own objects.
  NetworkConnection* connectionToClient() const { return owner_; }
  // On a client: the connection to the host.
  NetworkConnection* connectionToServer() const;

  int IndexOf(const NetworkBehaviour* behaviour) const;
  NetworkBehaviour* BehaviourAt(int index) const;

  void OnDestroy() override;

 private:
  friend class NetworkServer;
  friend class NetworkClient;

  void CollectBehaviours();
  void StartServer();
  void StopServer();
  void StartClient();
  void StopClient();

  uint32_t netId_ = 0;
  bool isServer_ = false;
  bool isClient_ = false;
  bool isLocalPlayer_ = false;
  bool isOwned_ = false;
  bool takenDown_ = false;
  NetworkConnection* owner_ = nullptr;
  std::vector<Ref<NetworkBehaviour>> behaviours_;
};
