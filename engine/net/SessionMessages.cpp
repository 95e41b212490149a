/*
 * Turns the session's messages into bytes and back. Fields carry no names or tags on the wire, so
 * each Deserialize must read the same types in the same order as its Serialize writes them; a
 * change to one needs the same change in the other.
 */
#include "engine/net/SessionMessages.h"

void SceneMessage::Serialize(NetworkWriter& writer) const { writer.WriteString(sceneName); }

void SceneMessage::Deserialize(NetworkReader& reader) { sceneName = reader.ReadString(); }

void RefusedMessage::Serialize(NetworkWriter& writer) const { writer.WriteString(reason); }

void RefusedMessage::Deserialize(NetworkReader& reader) { reason = reader.ReadString(); }

void SpawnMessage::Serialize(NetworkWriter& writer) const {
  writer.WriteUInt32(netId);
  writer.WriteUInt32(sceneId);
  // Written even when empty, as it is for a scene object, so the fields after it keep their place.
  writer.WriteString(templateName);
  writer.WriteBool(isOwner);
  writer.WriteBool(isLocalPlayer);
  writer.WriteFloat(position.x);
  writer.WriteFloat(position.y);
  writer.WriteFloat(position.z);
  writer.WriteFloat(rotation.x);
  writer.WriteFloat(rotation.y);
  writer.WriteFloat(rotation.z);
  writer.WriteFloat(rotation.w);
}

void SpawnMessage::Deserialize(NetworkReader& reader) {
  netId = reader.ReadUInt32();
  sceneId = reader.ReadUInt32();
  templateName = reader.ReadString();
  isOwner = reader.ReadBool();
  isLocalPlayer = reader.ReadBool();
  position.x = reader.ReadFloat();
  position.y = reader.ReadFloat();
  position.z = reader.ReadFloat();
  rotation.x = reader.ReadFloat();
  rotation.y = reader.ReadFloat();
  rotation.z = reader.ReadFloat();
  rotation.w = reader.ReadFloat();
}

void ObjectDestroyMessage::Serialize(NetworkWriter& writer) const { writer.WriteUInt32(netId); }

void ObjectDestroyMessage::Deserialize(NetworkReader& reader) { netId = reader.ReadUInt32(); }

void CallMessage::Serialize(NetworkWriter& writer) const {
  writer.WriteUInt32(netId);
  writer.WriteByte(componentIndex);
  writer.WriteByte(callId);
  // Raw bytes have no length in front, so the arguments must stay the last field: Deserialize
  // takes all that remains as theirs.
  writer.WriteRaw(arguments);
}

void CallMessage::Deserialize(NetworkReader& reader) {
  netId = reader.ReadUInt32();
  componentIndex = reader.ReadByte();
  callId = reader.ReadByte();
  const std::span<const uint8_t> rest = reader.ReadRemaining();
  arguments.assign(rest.begin(), rest.end());
}
