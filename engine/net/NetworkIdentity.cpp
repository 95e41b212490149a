/*
 * Keeps an ordered list of an object's behaviours and passes the session's start and stop hooks on
 * to them. A behaviour's place in that list is its address in remote calls, so the order must
 * match on both peers. When destroyed, the identity reports to whichever side still has it marked
 * as spawned.
 */
#include "engine/net/NetworkIdentity.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkSession.h"

namespace {
// Component indexes travel as one byte.
constexpr size_t kMaxBehaviours = 255;
}  // namespace

NetworkConnection* NetworkIdentity::connectionToServer() const {
  return isClient_ ? NetworkClient::connection() : nullptr;
}

int NetworkIdentity::IndexOf(const NetworkBehaviour* behaviour) const {
  for (size_t i = 0; i < behaviours_.size(); ++i)
    if (behaviours_[i].get() == behaviour) return static_cast<int>(i);
  return -1;
}

NetworkBehaviour* NetworkIdentity::BehaviourAt(int index) const {
  if (index < 0 || index >= static_cast<int>(behaviours_.size())) return nullptr;
  return behaviours_[index].get();
}

void NetworkIdentity::CollectBehaviours() {
  behaviours_.clear();
  for (NetworkBehaviour* behaviour : gameObject().GetComponentsInChildren<NetworkBehaviour>(true)) {
    // Indexes 0 to 254 are given out; from the 256th behaviour on, none is listed, so hooks and
    // calls do not reach them.
    if (behaviours_.size() == kMaxBehaviours) {
      Log::Error("[NetworkIdentity] " + gameObject().name + " has more networked behaviours than can be addressed");
      break;
    }
    behaviours_.emplace_back(behaviour);
  }
}

void NetworkIdentity::StartServer() {
  for (const auto& behaviour : behaviours_)
    if (behaviour) behaviour->OnStartServer();
}

void NetworkIdentity::StopServer() {
  for (const auto& behaviour : behaviours_)
    if (behaviour && !behaviour->destroyed()) behaviour->OnStopServer();
}

void NetworkIdentity::StartClient() {
  for (const auto& behaviour : behaviours_)
    if (behaviour) behaviour->OnStartClient();
  // The local player hooks wait for a second pass, so by then the client hook has run on the whole
  // list.
  if (!isLocalPlayer_) return;
  for (const auto& behaviour : behaviours_)
    if (behaviour) behaviour->OnStartLocalPlayer();
}

// Also reached while the object is being destroyed, through OnIdentityDestroyed, so behaviours
// already destroyed are passed over.
void NetworkIdentity::StopClient() {
  for (const auto& behaviour : behaviours_)
    if (behaviour && !behaviour->destroyed()) behaviour->OnStopClient();
}

void NetworkIdentity::OnDestroy() {
  // On a host both flags can be set; the server is then told first.
  if (isServer_) NetworkSession::Current().server.OnIdentityDestroyed(*this);
  if (isClient_) NetworkSession::Current().client.OnIdentityDestroyed(*this);
}
