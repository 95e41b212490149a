// The client's copies of the host's objects: spawning, destruction and remote calls.
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"

// Indexes the scene's unspawned networked objects by scene id and hides them, so that OnSpawn can
// claim each one when the host names it. A peer running the server returns at once, because its
// scene objects are the ones being spawned. The map holds one object per id, so scene ids must be
// unique among the loaded scenes.
void NetworkClient::PrepareSceneObjects() {
  NetworkClient& client = Instance();
  if (client.host_ || NetworkServer::active()) return;
  for (NetworkIdentity* identity : Object::FindObjectsOfType<NetworkIdentity>(true)) {
    if (identity->sceneId == 0 || identity->isClient_) continue;
    client.sceneObjects_[identity->sceneId] = identity;
    identity->gameObject().SetActive(false);
  }
}

// The identity comes from one of three places: the server's own table on the host, a hidden scene
// object when sceneId is set, or a newly built template. The three paths then meet to set the
// flags, record the identity and run the start hooks.
void NetworkClient::OnSpawn(const SpawnMessage& message) {
  if (message.netId == 0) {
    ReportError("a spawn without a net id");
    return;
  }
  NetworkIdentity* identity = nullptr;
  bool wake = false;
  if (host_) {
    // The host's own client shares the server's objects.
    identity = NetworkServer::FindSpawned(message.netId);
    if (!identity || identity->isClient_) return;
  } else {
    // A repeated spawn of a live id only moves the copy, so its start hooks do not run twice. An
    // entry whose object is gone falls through and is built again.
    if (auto found = spawned_.find(message.netId); found != spawned_.end() && found->second) {
      found->second->transform().SetPositionAndRotation(message.position, message.rotation);
      return;
    }
    if (message.sceneId != 0) {
      auto found = sceneObjects_.find(message.sceneId);
      identity = found == sceneObjects_.end() ? nullptr : found->second.get();
      if (!identity) {
        Log::Warning("[NetworkClient] no scene object has scene id " + std::to_string(message.sceneId));
        return;
      }
      // Taken out of the map so that a scene object can be claimed by one net id only.
      sceneObjects_.erase(found);
      identity->transform().SetPositionAndRotation(message.position, message.rotation);
      wake = true;
    } else {
      // Checked before Instantiate because the name came over the network.
      if (!IsRegisteredPrefab(message.templateName)) {
        Log::Warning("[NetworkClient] the host asked for \"" + message.templateName +
                     "\", which is not a registered spawnable");
        return;
      }
      Object* object = Object::Instantiate(message.templateName, message.position, message.rotation);
      identity = object ? object->GetComponent<NetworkIdentity>() : nullptr;
      if (!identity) {
        Log::Warning("[NetworkClient] the template " + message.templateName + " has no NetworkIdentity");
        if (object) Object::Destroy(object);
        return;
      }
    }
    identity->netId_ = message.netId;
    // Must come before StartClient, which walks this list, and before any remote call looks up a
    // behaviour by index.
    identity->CollectBehaviours();
  }
  identity->isClient_ = true;
  identity->isOwned_ = message.isOwner;
  identity->isLocalPlayer_ = message.isLocalPlayer;
  spawned_[message.netId] = identity;
  if (message.isLocalPlayer) localPlayer_ = identity;
  // Activated only once the id, flags and map entry are in place, so code that runs on activation
  // sees a spawned identity.
  if (wake) identity->gameObject().SetActive(true);
  identity->StartClient();
}

void NetworkClient::OnObjectDestroy(uint32_t netId) {
  auto found = spawned_.find(netId);
  // Already gone here: destroyed with its scene, or on the host by its own hand.
  if (found == spawned_.end()) return;
  NetworkIdentity* identity = found->second.get();
  // Erased before the stop hooks run, so a lookup or a second destroy from inside a hook no longer
  // finds the id.
  spawned_.erase(found);
  if (!identity) return;
  identity->StopClient();
  // With isClient_ cleared, the OnDestroy that follows does not report back to the client, and the
  // stop hooks run once.
  identity->isClient_ = identity->isOwned_ = identity->isLocalPlayer_ = false;
  // On the host the object belongs to the server, so it is not destroyed here and keeps its id
  // while isServer_ is set.
  if (host_) {
    if (!identity->isServer_) identity->netId_ = 0;
    return;
  }
  identity->netId_ = 0;
  Object::Destroy(&identity->gameObject());
}

void NetworkClient::OnIdentityDestroyed(NetworkIdentity& identity) {
  auto found = spawned_.find(identity.netId_);
  // The pointer is compared as well as the id, so an entry that now refers to another object
  // stays.
  if (found != spawned_.end() && found->second == &identity) spawned_.erase(found);
  identity.StopClient();
  identity.isClient_ = identity.isOwned_ = identity.isLocalPlayer_ = false;
}

void NetworkClient::ResetSpawned() {
  // Walks a copy, because a stop hook may change spawned_ during the loop.
  const auto identities = spawned_;
  spawned_.clear();
  for (const auto& [netId, ref] : identities) {
    NetworkIdentity* identity = ref.get();
    if (!identity) continue;
    identity->StopClient();
    identity->isClient_ = identity->isOwned_ = identity->isLocalPlayer_ = false;
    if (host_) {
      if (!identity->isServer_) identity->netId_ = 0;
      continue;
    }
    identity->netId_ = 0;
    // Scene objects stay in their scene with their id reset to 0; only copies built from
    // templates, whose sceneId is 0, are destroyed.
    if (identity->sceneId == 0) Object::Destroy(&identity->gameObject());
  }
}

void NetworkClient::OnCall(const CallMessage& message) {
  auto found = spawned_.find(message.netId);
  // Each lookup passes null on to the next, so an unknown net id, component or call ends in the
  // same warning below.
  NetworkIdentity* identity = found == spawned_.end() ? nullptr : found->second.get();
  NetworkBehaviour* behaviour = identity ? identity->BehaviourAt(message.componentIndex) : nullptr;
  const CallTable::Entry* entry = behaviour ? behaviour->networkCalls().Find(message.callId) : nullptr;
  if (!entry) {
    Log::Warning("[NetworkClient] a call from the host names no call (net id " + std::to_string(message.netId) +
                 ", component " + std::to_string(message.componentIndex) + ", call " + std::to_string(message.callId) +
                 ")");
    return;
  }
  // Commands run on the host, so one arriving from the host is refused before its arguments are
  // read.
  if (entry->kind == CallKind::Command) {
    Log::Error("Command " + entry->name + " called on client.");
    return;
  }
  NetworkReader reader(message.arguments);
  if (!entry->invoke(*behaviour, reader)) ReportError("malformed arguments of " + entry->name + " from the host");
}

NetworkIdentity* NetworkClient::FindSpawned(uint32_t netId) {
  auto& spawned = Instance().spawned_;
  auto found = spawned.find(netId);
  // Null covers both an unknown id and an entry whose object is already gone.
  return found == spawned.end() ? nullptr : found->second.get();
}

std::vector<NetworkIdentity*> NetworkClient::spawned() {
  std::vector<NetworkIdentity*> list;
  for (const auto& [netId, identity] : Instance().spawned_)
    if (identity) list.push_back(identity.get());
  return list;
}
