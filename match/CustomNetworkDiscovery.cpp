/*
 * Answers LAN discovery requests and passes received answers on. ProcessRequest gathers the reply
 * from the transport, the serverName callback and the player table, and ProcessResponse hands an
 * answer to onDiscoveredServer.
 */
#include "match/CustomNetworkDiscovery.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/net/NetworkManager.h"
#include "engine/net/Transport.h"
#include "match/CustomNetworkManager.h"
#include "match/PlayersManager.h"

// Fields are written without names, so Deserialize must read the same types in the same order;
// change both together.
void DiscoveryResponse::Serialize(NetworkWriter& writer) const {
  writer.WriteUInt16(matchPort);
  writer.WriteString(mapName);
  writer.WriteString(version);
  writer.WriteInt32(curPlayers);
  writer.WriteInt32(maxPlayers);
}

void DiscoveryResponse::Deserialize(NetworkReader& reader) {
  matchPort = reader.ReadUInt16();
  mapName = reader.ReadString();
  version = reader.ReadString();
  curPlayers = reader.ReadInt32();
  maxPlayers = reader.ReadInt32();
}

DiscoveryResponse CustomNetworkDiscovery::ProcessRequest(const DiscoveryRequest&, const DiscoveryEndpoint&) {
  // Looked up on the first request and then kept. While none is found, the port stays 0 and the
  // next request looks again.
  if (!transport_) transport_ = gameObject().GetComponent<Transport>();
  DiscoveryResponse response;
  if (transport_) response.matchPort = transport_->port;
  response.mapName = serverName ? serverName() : std::string();
  response.version = Application::version;
  response.curPlayers = static_cast<int32_t>(PlayersManager::players.size());
  response.maxPlayers = CustomNetworkManager::PlayerPlaces();
  return response;
}

void CustomNetworkDiscovery::ProcessResponse(const DiscoveryResponse& response, const DiscoveryEndpoint& sender) {
  // Without a listener the answer is dropped.
  if (onDiscoveredServer) onDiscoveredServer(response, sender.address);
}
