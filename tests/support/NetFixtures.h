#pragma once
// The session object of one test peer, over the in-memory network or real UDP on
// 127.0.0.1. Header only: a test that includes it links engine_net.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/net/EnetTransport.h"
#include "engine/net/MemoryTransport.h"
#include "engine/net/NetworkManager.h"

// What the peers of one test share: the memory network, or loopback UDP.
struct NetTestLink {
  bool enet = false;
  std::shared_ptr<MemoryNetwork> memory = std::make_shared<MemoryNetwork>();

  // Where clients connect: the memory name "host", or loopback.
  std::string hostAddress() const { return enet ? "127.0.0.1" : "host"; }
};

// On the calling peer: an object "NetworkManager" with the link's transport and a manager
// of type M that connects to the link's host. `memoryName` is this peer's address on the
// memory network ("host" for the host). Port 0 listens on a free port, which
// SessionPort() then reads.
template <class M = NetworkManager>
M* AddSessionObject(const NetTestLink& link, const std::string& memoryName, uint16_t port = 0) {
  Object* object = Object::Create("NetworkManager");
  Transport* transport = nullptr;
  if (link.enet) {
    transport = object->AddComponent<EnetTransport>();
  } else {
    auto* memory = object->AddComponent<MemoryTransport>();
    memory->network = link.memory;
    memory->address = memoryName;
    transport = memory;
  }
  transport->port = port;
  M* manager = object->AddComponent<M>();
  manager->transport = transport;
  manager->networkAddress = link.hostAddress();
  return manager;
}

// The transport port of the calling peer's session manager.
inline uint16_t SessionPort() { return NetworkManager::singleton->transport->port; }
