#pragma once
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/net/NetworkReader.h"

class NetworkBehaviour;

// Commands go from the owner's copy to the host; remote calls from the host to every
// copy, the host's own included; targeted calls from the host to one connection.
enum class CallKind : uint8_t { Command, ClientRpc, TargetRpc };

// Who may send a command: only the connection that owns the object, or any connection.
enum class CallAccess : uint8_t { OwnerOnly, AnyConnection };

// The remote calls of one behaviour class, each under a fixed id.
class CallTable {
 public:
  struct Entry {
    uint8_t id = 0;
    std::string name;
    CallKind kind = CallKind::Command;
    CallAccess access = CallAccess::OwnerOnly;
    // The member function, for finding the entry from a call site.
    std::any method;
    // Reads the arguments and runs the handler; false when they are malformed.
    std::function<bool(NetworkBehaviour&, NetworkReader&)> invoke;
  };

  const Entry* Find(uint8_t id) const;
  template <class Method>
  const Entry* FindMethod(Method method) const;
  const std::vector<Entry>& entries() const { return entries_; }

 protected:
  void Add(Entry entry);

 private:
  std::vector<Entry> entries_;
};

// Built once per class, in a function that returns it:
//
//   const CallTable& PlayerControl::networkCalls() const {
//     static const auto calls = NetworkCalls<PlayerControl>()
//         .Command(1, "CmdHeartBeat", &PlayerControl::CmdHeartBeat)
//         .ClientRpc(2, "RpcShoot", &PlayerControl::RpcShoot)
//         .TargetRpc(3, "TargetGetByte", &PlayerControl::TargetGetByte);
//     return calls;
//   }
//
// Handler arguments may be std::string, uint8_t, std::vector<uint8_t>, bool, int32_t,
// uint32_t, uint16_t and float, by value or const reference.
template <class T>
class NetworkCalls : public CallTable {
 public:
  template <class... Params>
  NetworkCalls& Command(uint8_t id, std::string name, void (T::*method)(Params...),
                        CallAccess access = CallAccess::OwnerOnly) {
    Add(MakeEntry(id, std::move(name), CallKind::Command, access, method));
    return *this;
  }
  template <class... Params>
  NetworkCalls& ClientRpc(uint8_t id, std::string name, void (T::*method)(Params...)) {
    Add(MakeEntry(id, std::move(name), CallKind::ClientRpc, CallAccess::OwnerOnly, method));
    return *this;
  }
  template <class... Params>
  NetworkCalls& TargetRpc(uint8_t id, std::string name, void (T::*method)(Params...)) {
    Add(MakeEntry(id, std::move(name), CallKind::TargetRpc, CallAccess::OwnerOnly, method));
    return *this;
  }

 private:
  template <class... Params>
  static Entry MakeEntry(uint8_t id, std::string name, CallKind kind, CallAccess access, void (T::*method)(Params...)) {
    Entry entry;
    entry.id = id;
    entry.name = std::move(name);
    entry.kind = kind;
    entry.access = access;
    entry.method = method;
    entry.invoke = [method](NetworkBehaviour& behaviour, NetworkReader& reader) {
      // A braced list reads the arguments left to right.
      std::tuple<std::decay_t<Params>...> arguments{reader.Read<std::decay_t<Params>>()...};
      if (!reader.complete()) return false;
      std::apply([&](auto&... values) { (static_cast<T&>(behaviour).*method)(values...); }, arguments);
      return true;
    };
    return entry;
  }
};

template <class Method>
const CallTable::Entry* CallTable::FindMethod(Method method) const {
  for (const Entry& entry : entries_)
    if (const Method* registered = std::any_cast<Method>(&entry.method); registered && *registered == method)
      return &entry;
  return nullptr;
}
