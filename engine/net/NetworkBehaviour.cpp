/*
 * Answers a component's questions about its networked object through its NetworkIdentity, and
 * sends its remote calls. A call comes from the header's Send template through CheckEntry, which
 * matches the table entry to the kind asked for, into SendCall, which checks the arguments, the
 * active side and the spawned object. The resulting CallMessage names the object by net id, the
 * component by its index in the identity and the handler by call id. Calls that fail a check are
 * dropped, and no error reaches the caller.
 */
#include "engine/net/NetworkBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkClient.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkServer.h"
#include "engine/net/SessionMessages.h"

namespace {
std::string KindName(CallKind kind) {
  switch (kind) {
    case CallKind::Command: return "command";
    case CallKind::ClientRpc: return "remote call";
    case CallKind::TargetRpc: return "targeted call";
  }
  return "call";
}
}  // namespace

NetworkIdentity* NetworkBehaviour::netIdentity() const {
  // Looked up again for as long as the reference is null, so asking before an identity exists does
  // not fix a null answer in place.
  if (!identity_) identity_ = GetComponentInParent<NetworkIdentity>();
  return identity_.get();
}

uint32_t NetworkBehaviour::netId() const {
  NetworkIdentity* identity = netIdentity();
  // Without an identity the id reads 0, and the other queries read false or null in the same way.
  return identity ? identity->netId() : 0;
}

bool NetworkBehaviour::isServer() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isServer();
}

bool NetworkBehaviour::isClient() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isClient();
}

bool NetworkBehaviour::isLocalPlayer() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isLocalPlayer();
}

bool NetworkBehaviour::isOwned() const {
  NetworkIdentity* identity = netIdentity();
  return identity && identity->isOwned();
}

NetworkConnection* NetworkBehaviour::connectionToClient() const {
  NetworkIdentity* identity = netIdentity();
  return identity ? identity->connectionToClient() : nullptr;
}

NetworkConnection* NetworkBehaviour::connectionToServer() const {
  NetworkIdentity* identity = netIdentity();
  return identity ? identity->connectionToServer() : nullptr;
}

NetworkConnection* NetworkBehaviour::commandSender() const { return NetworkServer::commandSender(); }

const CallTable& NetworkBehaviour::networkCalls() const {
  // One empty table shared by the classes that list no calls; a lookup in it gives null, which
  // CheckEntry logs.
  static const CallTable none;
  return none;
}

const CallTable::Entry* NetworkBehaviour::CheckEntry(const CallTable::Entry* entry, CallKind kind) const {
  if (!entry) {
    Log::Error("[NetworkBehaviour] a " + KindName(kind) + " of " + name() + " is not in its call table");
    return nullptr;
  }
  if (entry->kind != kind) {
    Log::Error("[NetworkBehaviour] " + entry->name + " is not a " + KindName(kind));
    return nullptr;
  }
  return entry;
}

void NetworkBehaviour::SendCall(const CallTable::Entry& entry, const NetworkWriter& arguments,
                                NetworkConnection* target) {
  // Tested once after the arguments are written, so a call with an oversized argument is dropped
  // whole rather than sent in part.
  if (arguments.failed()) {
    Log::Error("[NetworkBehaviour] " + entry.name + " not sent: an argument is over its size cap");
    return;
  }
  NetworkIdentity* identity = netIdentity();
  const bool command = entry.kind == CallKind::Command;
  // An object its stopped server is taking down says nothing more in its last frame.
  if (!command && identity && identity->takenDown()) return;
  if (command && !NetworkClient::active()) {
    Log::Warning("[NetworkBehaviour] Command " + entry.name + " sent without an active client.");
    return;
  }
  if (!command && !NetworkServer::active()) {
    Log::Warning("[NetworkBehaviour] RPC " + entry.name + " sent without an active server.");
    return;
  }
  // On a host both sides can be active, so the side that matters depends on the kind: a command
  // needs the object spawned on the client, the other kinds need it on the server.
  if (!identity || !(command ? identity->isClient() : identity->isServer())) {
    Log::Warning("[NetworkBehaviour] " + entry.name + " on " + name() + ": the object is not spawned here");
    return;
  }
  // The message carries this index in place of a pointer, so a behaviour the identity does not
  // list cannot be addressed.
  const int index = identity->IndexOf(this);
  if (index < 0) {
    Log::Error("[NetworkBehaviour] " + entry.name + " on " + name() + ": the behaviour came after the spawn");
    return;
  }
  CallMessage message;
  message.netId = identity->netId();
  message.componentIndex = static_cast<uint8_t>(index);
  message.callId = entry.id;
  message.arguments = arguments.data();

  switch (entry.kind) {
    case CallKind::Command:
      if (entry.access == CallAccess::OwnerOnly && !identity->isOwned()) {
        Log::Warning("[NetworkBehaviour] Command " + entry.name + " refused: this copy of " + name() +
                     " is not owned here.");
        return;
      }
      NetworkClient::Send(message);
      return;
    case CallKind::ClientRpc: {
      // Set by SendRpcTo and null from SendRpc. A target that is not ready is skipped without a
      // warning, unlike in a targeted call.
      if (target) {
        if (target->isReady()) target->Send(message);
        return;
      }
      // Serialized once, since SendToReady takes the finished bytes for all its receivers.
      NetworkWriter payload;
      message.Serialize(payload);
      NetworkServer::Instance().SendToReady(CallMessage::messageId, payload.data(), CallMessage::messageName);
      return;
    }
    case CallKind::TargetRpc:
      // Null means the owner; an object without a client connection then ends in the warning
      // below.
      if (!target) target = identity->connectionToClient();
      if (!target || !target->isReady()) {
        Log::Warning("[NetworkBehaviour] " + entry.name + " on " + name() + " has no ready connection to go to");
        return;
      }
      target->Send(message);
      return;
  }
}
