#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/net/NetworkDiscoveryBase.h"

class Transport;

struct DiscoveryRequest {
  static constexpr uint16_t messageId = firstGameMessageId + 1;
  static constexpr std::string_view messageName = "DiscoveryRequest";
  void Serialize(NetworkWriter&) const {}
  void Deserialize(NetworkReader&) {}
};

struct DiscoveryResponse {
  static constexpr uint16_t messageId = firstGameMessageId + 2;
  static constexpr std::string_view messageName = "DiscoveryResponse";
  uint16_t matchPort = 0;
  std::string mapName;
  std::string version;
  int32_t curPlayers = 0;
  int32_t maxPlayers = 0;
  void Serialize(NetworkWriter& writer) const;
  void Deserialize(NetworkReader& reader);
};

// The LAN discovery of a phone host: answers each request with the match's port, server
// name, version and player numbers, read at the time of the request; on a client, hands
// each answer with the answering host's address to the menu's LAN server list.
class CustomNetworkDiscovery : public NetworkDiscoveryBase<DiscoveryRequest, DiscoveryResponse> {
 public:
  // The server name of the running match; the match controller sets it.
  std::function<std::string()> serverName;
  // The menu's LAN server list.
  std::function<void(const DiscoveryResponse&, const std::string& address)> onDiscoveredServer;

 protected:
  DiscoveryResponse ProcessRequest(const DiscoveryRequest& request, const DiscoveryEndpoint& sender) override;
  void ProcessResponse(const DiscoveryResponse& response, const DiscoveryEndpoint& sender) override;

 private:
  Ref<Transport> transport_;
};
