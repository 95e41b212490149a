// The server's objects: spawning, players, readiness and destruction.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"

// Checks run first and change nothing, so a refused object keeps its state and no net id is used
// up. After them come the id, ownership and the entry in spawned_, then StartServer, and last a
// spawn message to each ready connection. Returns true once the object has been registered.
bool NetworkServer::Spawn(Object* object, NetworkConnection* owner) {
  NetworkServer& server = Instance();
  if (!object) return false;
  if (!server.active_) {
    Log::Warning("[NetworkServer] " + object->name + " cannot be spawned without an active server");
    return false;
  }
  NetworkIdentity* identity = object->GetComponent<NetworkIdentity>();
  if (!identity || object->destroyed()) {
    Log::Error("[NetworkServer] " + object->name + " has no NetworkIdentity to spawn");
    return false;
  }
  if (identity->isServer_) {
    Log::Warning("[NetworkServer] " + object->name + " is already spawned");
    return false;
  }
  // An object with a scene id needs no registered template, because SendSpawn names it to clients
  // by that id.
  if (identity->sceneId == 0 && !NetworkClient::IsRegisteredPrefab(object->templateName)) {
    Log::Error("[NetworkServer] " + object->name + " is not built from a registered spawnable template");
    return false;
  }
  // Comparing pointers, not just ids, turns down a connection that is no longer the one registered
  // under its id.
  if (owner && FindConnection(owner->connectionId) != owner) {
    Log::Error("[NetworkServer] " + object->name + " cannot be owned by a connection of no server");
    return false;
  }
  identity->netId_ = server.nextNetId_++;
  identity->isServer_ = true;
  identity->owner_ = owner;
  if (owner) owner->owned_.emplace_back(identity);
  identity->CollectBehaviours();
  // Registered before StartServer runs, so code called from there can already find the object
  // through FindSpawned.
  server.spawned_[identity->netId_] = identity;
  identity->StartServer();
  // isServer_ is tested again for each client: if the object was unspawned in StartServer or
  // during the loop, no more spawn messages go out for it.
  for (auto& [id, entry] : server.clients_)
    if (entry.connection->isReady() && identity->isServer_) server.SendSpawn(*identity, *entry.connection);
  return true;
}

// Builds the message separately for each receiver, since isOwner and isLocalPlayer depend on which
// connection gets it. The template name stays empty for an object with a scene id.
void NetworkServer::SendSpawn(NetworkIdentity& identity, NetworkConnection& connection) {
  SpawnMessage message;
  message.netId = identity.netId_;
  message.sceneId = identity.sceneId;
  if (identity.sceneId == 0) message.templateName = identity.gameObject().templateName;
  message.isOwner = identity.owner_ == &connection;
  message.isLocalPlayer = connection.identity() == &identity;
  message.position = identity.transform().position();
  message.rotation = identity.transform().rotation();
  connection.Send(message);
}

void NetworkServer::SpawnObjects() {
  NetworkServer& server = Instance();
  if (!server.active_) return;
  for (NetworkIdentity* identity : Object::FindObjectsOfType<NetworkIdentity>(true)) {
    if (identity->sceneId == 0 || identity->isServer_) continue;
    // Two objects may carry the same scene id, as when both have 7: the first is spawned, the
    // second finds 7 in spawned_ and is skipped with an error.
    const bool taken = std::any_of(server.spawned_.begin(), server.spawned_.end(), [&](const auto& entry) {
      return entry.second && entry.second->sceneId == identity->sceneId;
    });
    if (taken) {
      Log::Error("[NetworkServer] scene id " + std::to_string(identity->sceneId) + " of " +
                 identity->gameObject().name + " is already taken");
      continue;
    }
    Spawn(&identity->gameObject());
  }
}

bool NetworkServer::AddPlayerForConnection(NetworkConnection& connection, Object* player) {
  NetworkServer& server = Instance();
  NetworkIdentity* identity = player ? player->GetComponent<NetworkIdentity>() : nullptr;
  if (!identity) {
    Log::Error("[NetworkServer] a player object needs a NetworkIdentity");
    return false;
  }
  if (!server.Serves(connection)) {
    Log::Warning("[NetworkServer] connection " + std::to_string(connection.connectionId) + " is gone; no player added");
    return false;
  }
  if (connection.identity()) {
    Log::Warning("[NetworkServer] connection " + std::to_string(connection.connectionId) +
                 " already has a player object");
    return false;
  }
  // Set before Spawn because SendSpawn compares connection.identity() with the object to fill
  // isLocalPlayer; if Spawn refuses, the link is taken back.
  connection.identity_ = identity;
  if (!Spawn(player, &connection)) {
    connection.identity_.Reset();
    return false;
  }
  return true;
}

void NetworkServer::SetClientReady(NetworkConnection& connection) {
  NetworkServer& server = Instance();
  // A connection that is already ready returns here, so asking twice does not send the objects
  // twice.
  if (!server.Serves(connection) || connection.ready_) return;
  connection.ready_ = true;
  // Loops over a copy, so a change to spawned_ while sending cannot break the iteration.
  const auto identities = server.spawned_;
  for (const auto& [netId, identity] : identities)
    if (identity) server.SendSpawn(*identity, connection);
}

void NetworkServer::SetAllClientsNotReady() {
  // The connection with id 0 keeps its readiness.
  for (auto& [id, entry] : Instance().clients_)
    if (id != 0) entry.connection->ready_ = false;
}

void NetworkServer::DestroyPlayerForConnection(NetworkConnection& connection) {
  // Destroy leads to Unspawn, which erases from owned_, so the loop needs its own copy. Everything
  // the connection owns goes, not just its player object.
  const auto owned = connection.owned_;
  for (const auto& identity : owned)
    if (identity) Destroy(&identity->gameObject());
  connection.owned_.clear();
  connection.identity_.Reset();
}

void NetworkServer::Destroy(Object* object) {
  if (!object) return;
  NetworkIdentity* identity = object->GetComponent<NetworkIdentity>();
  if (!identity || !identity->isServer_)
    Log::Warning("[NetworkServer] " + object->name + " is not spawned by this server; destroyed here only");
  else
    Instance().Unspawn(*identity);
  Object::Destroy(object);
}

// The destroy message goes out while netId_ is still set. Then the object leaves spawned_ and its
// owner's list, StopServer runs, and the server fields are cleared last.
void NetworkServer::Unspawn(NetworkIdentity& identity) {
  ObjectDestroyMessage message;
  message.netId = identity.netId_;
  NetworkWriter writer;
  message.Serialize(writer);
  SendToReady(ObjectDestroyMessage::messageId, writer.data(), ObjectDestroyMessage::messageName);
  spawned_.erase(identity.netId_);
  if (NetworkConnection* owner = identity.owner_) {
    // Empty references are swept out along with this object.
    std::erase_if(owner->owned_, [&](const Ref<NetworkIdentity>& owned) { return !owned || owned == &identity; });
    if (owner->identity() == &identity) owner->identity_.Reset();
  }
  identity.StopServer();
  identity.isServer_ = false;
  identity.owner_ = nullptr;
  // An object that is also live on a client keeps its id; otherwise 0 marks it as having none.
  if (!identity.isClient_) identity.netId_ = 0;
}

void NetworkServer::OnIdentityDestroyed(NetworkIdentity& identity) {
  if (active_) Unspawn(identity);
}

NetworkIdentity* NetworkServer::FindSpawned(uint32_t netId) {
  auto& spawned = Instance().spawned_;
  auto found = spawned.find(netId);
  return found == spawned.end() ? nullptr : found->second.get();
}

std::vector<NetworkIdentity*> NetworkServer::spawned() {
  std::vector<NetworkIdentity*> list;
  for (const auto& [netId, identity] : Instance().spawned_)
    if (identity) list.push_back(identity.get());
  return list;
}
