#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkReader.h"
#include "engine/net/NetworkWriter.h"

// The session's own messages, each with its codec.

// Host to client, first thing after connecting and at each scene change: the scene to be
// in (empty: stay where it is).
struct SceneMessage {
  static constexpr uint16_t messageId = 1;
  static constexpr std::string_view messageName = "SceneMessage";
  std::string sceneName;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};

// Client to host: the client's scene is loaded; send it the objects.
struct ReadyMessage {
  static constexpr uint16_t messageId = 2;
  static constexpr std::string_view messageName = "ReadyMessage";
  void Serialize(NetworkWriter&) const {}
  void Deserialize(NetworkReader&) {}
};

// Client to host: make my player object.
struct AddPlayerMessage {
  static constexpr uint16_t messageId = 3;
  static constexpr std::string_view messageName = "AddPlayerMessage";
  void Serialize(NetworkWriter&) const {}
  void Deserialize(NetworkReader&) {}
};

// Host to client: an object exists. A scene object is named by its scene id, any other
// by the spawnable template it is built from.
struct SpawnMessage {
  static constexpr uint16_t messageId = 4;
  static constexpr std::string_view messageName = "SpawnMessage";
  uint32_t netId = 0;
  uint32_t sceneId = 0;
  std::string templateName;
  bool isOwner = false;
  bool isLocalPlayer = false;
  Vector3 position;
  Quaternion rotation;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};

// Host to client: an object is gone.
struct ObjectDestroyMessage {
  static constexpr uint16_t messageId = 5;
  static constexpr std::string_view messageName = "ObjectDestroyMessage";
  uint32_t netId = 0;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};

// A command, remote call or targeted call on one behaviour of an object; which of the
// three it is comes from the behaviour's call table, not from the wire.
struct CallMessage {
  static constexpr uint16_t messageId = 6;
  static constexpr std::string_view messageName = "CallMessage";
  uint32_t netId = 0;
  uint8_t componentIndex = 0;
  uint8_t callId = 0;
  std::vector<uint8_t> arguments;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};

// Host to client: the host does not take this client (it is full); the connection ends.
struct RefusedMessage {
  static constexpr uint16_t messageId = 7;
  static constexpr std::string_view messageName = "RefusedMessage";
  std::string reason;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};
