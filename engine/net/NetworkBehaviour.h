#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetworkCalls.h"
#include "engine/net/NetworkWriter.h"

class NetworkConnection;
class NetworkIdentity;

// The base of the game's networked components. A class lists its commands, remote calls
// and targeted calls once, in networkCalls() (see NetworkCalls.h), and calls them through
//   SendCommand(&PlayerControl::CmdHeartBeat);                 owner's copy -> host
//   SendRpc(&PlayerControl::RpcShoot, direction);               host -> every copy
//   SendTarget(conn, &PlayerControl::TargetGetByte, bytes, size, id);  host -> one client
// Each goes out at this frame's network flush; on the host its own copy runs it at that
// flush too, never inside the call.
class NetworkBehaviour : public Component {
 public:
  NetworkIdentity* netIdentity() const;
  uint32_t netId() const;
  bool isServer() const;
  bool isClient() const;
  bool isLocalPlayer() const;
  bool isOwned() const;
  bool hasAuthority() const { return isOwned(); }
  NetworkConnection* connectionToClient() const;
  NetworkConnection* connectionToServer() const;
  // Inside a command's handler on the host: the connection that sent it; else null.
  NetworkConnection* commandSender() const;

  // This class's call table; none by default.
  virtual const CallTable& networkCalls() const;

  virtual void OnStartServer() {}
  virtual void OnStopServer() {}
  virtual void OnStartClient() {}
  virtual void OnStopClient() {}
  // After OnStartClient, on the player object of this peer.
  virtual void OnStartLocalPlayer() {}

  template <class T, class... Params, class... Args>
  void SendCommand(void (T::*method)(Params...), Args&&... args) {
    Send(CallKind::Command, nullptr, method, std::forward<Args>(args)...);
  }
  template <class T, class... Params, class... Args>
  void SendRpc(void (T::*method)(Params...), Args&&... args) {
    Send(CallKind::ClientRpc, nullptr, method, std::forward<Args>(args)...);
  }
  // A remote call to one connection only, to catch a joining client up with what the
  // others already had; nothing when that connection is not ready.
  template <class T, class... Params, class... Args>
  void SendRpcTo(NetworkConnection* target, void (T::*method)(Params...), Args&&... args) {
    if (target) Send(CallKind::ClientRpc, target, method, std::forward<Args>(args)...);
  }
  // A null connection means the object's owner.
  template <class T, class... Params, class... Args>
  void SendTarget(NetworkConnection* target, void (T::*method)(Params...), Args&&... args) {
    Send(CallKind::TargetRpc, target, method, std::forward<Args>(args)...);
  }

 private:
  template <class T, class... Params, class... Args>
  void Send(CallKind kind, NetworkConnection* target, void (T::*method)(Params...), Args&&... args);
  // Null, with the reason logged, when the method is not a call of that kind here.
  const CallTable::Entry* CheckEntry(const CallTable::Entry* entry, CallKind kind) const;
  void SendCall(const CallTable::Entry& entry, const NetworkWriter& arguments, NetworkConnection* target);

  mutable Ref<NetworkIdentity> identity_;
};

template <class T, class... Params, class... Args>
void NetworkBehaviour::Send(CallKind kind, NetworkConnection* target, void (T::*method)(Params...), Args&&... args) {
  static_assert(std::is_base_of_v<NetworkBehaviour, T>);
  static_assert(sizeof...(Params) == sizeof...(Args), "a remote call takes exactly its handler's arguments");
  const CallTable::Entry* entry = CheckEntry(networkCalls().FindMethod(method), kind);
  if (!entry) return;
  NetworkWriter arguments;
  (arguments.Write<std::decay_t<Params>>(std::forward<Args>(args)), ...);
  SendCall(*entry, arguments, target);
}
