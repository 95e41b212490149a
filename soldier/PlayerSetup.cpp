/*
 * Registers each copy of a player object as it starts on a client, then strips the copies this
 * device does not own down to remote players.
 */
#include "soldier/PlayerSetup.h"

#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkClient.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

void PlayerSetup::OnStartClient() {
  PlayerControl* hub = player.get();
  if (!hub) return;
  const std::string key = PlayersManager::KeyOf(netId());
  PlayersManager::RegisterPlayer(std::to_string(netId()), hub);
  hub->_playerID = key;
  if (isOwned()) PlayerControl::Local = hub;
  if (!NetworkClient::ready()) NetworkClient::Ready();
  // Comes last, when the soldier's ID and, on the owner, Local are already set.
  hub->SetupPlayer();
}

void PlayerSetup::Start() {
  if (isOwned()) return;
  for (const auto& object : gameObjectsToDisable)
    if (object) object->SetActive(false);
  // A negative number means the project has no such layer, and the object then keeps the one it
  // has.
  if (const int remote = LayerMask::NameToLayer("RemotePlayer"); remote >= 0) gameObject().layer = remote;
  gameObject().tag = "RemotePlayer";
}

void PlayerSetup::OnDisable() {
  PlayersManager::UnregisterPlayer(gameObject().name);
  if (player) Object::Destroy(&gameObject());
}
