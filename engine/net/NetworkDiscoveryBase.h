#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/DiscoveryPacket.h"
#include "engine/net/DiscoverySocket.h"
#include "engine/net/NetworkMessage.h"
#include "engine/net/NetworkServer.h"

// LAN discovery over UDP: a client sends `Request` to `broadcastAddress` at
// `serverBroadcastListenPort` every `activeDiscoveryInterval` seconds; a host that
// advertises answers each request with the `Response` that ProcessRequest builds, while
// its server is active. The game subclasses it with its own request and answer messages.
template <NetworkMessage Request, NetworkMessage Response>
class NetworkDiscoveryBase : public Component {
 public:
  // The port hosts answer on. Advertising on 0 picks a free port and puts it here.
  uint16_t serverBroadcastListenPort = 47777;
  // Where requests go: the LAN's broadcast address, or a single host.
  std::string broadcastAddress = "255.255.255.255";
  // Real seconds between two requests while discovering.
  float activeDiscoveryInterval = 3.f;
  // Tells this game's datagrams from other traffic on the port.
  uint32_t secretHandshake = 0x5EB1A7C3u;

  bool AdvertiseServer() {
    if (serverSocket_.isOpen()) return true;
    if (!serverSocket_.Open(serverBroadcastListenPort, false)) {
      Log::Error("[NetworkDiscovery] cannot answer on port " + std::to_string(serverBroadcastListenPort));
      return false;
    }
    serverBroadcastListenPort = serverSocket_.port();
    return true;
  }

  bool StartDiscovery() {
    if (clientSocket_.isOpen()) return true;
    if (!clientSocket_.Open(0, true)) {
      Log::Error("[NetworkDiscovery] cannot open a socket to search with");
      return false;
    }
    nextRequestAt_ = Time::realtimeAsDouble;
    return true;
  }

  // Stops both searching and answering.
  void StopDiscovery() {
    clientSocket_.Close();
    serverSocket_.Close();
  }

  bool isAdvertising() const { return serverSocket_.isOpen(); }
  bool isDiscovering() const { return clientSocket_.isOpen(); }

  void Update() override {
    AnswerRequests();
    if (!clientSocket_.isOpen()) return;
    if (Time::realtimeAsDouble >= nextRequestAt_) {
      SendRequest();
      nextRequestAt_ = Time::realtimeAsDouble + activeDiscoveryInterval;
    }
    ReadResponses();
  }

  void OnDestroy() override { StopDiscovery(); }

 protected:
  virtual Request GetRequest() { return Request{}; }
  virtual Response ProcessRequest(const Request& request, const DiscoveryEndpoint& sender) = 0;
  virtual void ProcessResponse(const Response& response, const DiscoveryEndpoint& sender) = 0;

 private:
  // Bounds the datagrams read in one frame.
  static constexpr int kMaxDatagramsPerFrame = 64;

  template <NetworkMessage T>
  void Post(DiscoverySocket& socket, const T& message, const DiscoveryEndpoint& to) {
    NetworkWriter writer;
    message.Serialize(writer);
    if (writer.failed() || !socket.SendTo(to, DiscoveryPacket::Encode(secretHandshake, T::messageId, writer.data())))
      Log::Warning("[NetworkDiscovery] " + std::string(T::messageName) + " to " + to.address + " could not be sent");
  }

  template <NetworkMessage T>
  std::optional<T> Read(const DiscoveryDatagram& datagram) {
    const DiscoveryPacket::Decoded decoded = DiscoveryPacket::Decode(datagram.data, secretHandshake, T::messageId);
    if (decoded.kind == DiscoveryPacket::Kind::Foreign) return std::nullopt;
    std::optional<T> message;
    if (decoded.kind == DiscoveryPacket::Kind::Valid) message = DecodeMessage<T>(decoded.payload);
    if (!message)
      Log::Warning("[NetworkDiscovery] malformed " + std::string(T::messageName) + " from " + datagram.sender.address);
    return message;
  }

  void AnswerRequests() {
    for (int i = 0; i < kMaxDatagramsPerFrame && serverSocket_.isOpen(); ++i) {
      std::optional<DiscoveryDatagram> datagram = serverSocket_.Receive();
      if (!datagram) return;
      if (!NetworkServer::active()) continue;
      if (std::optional<Request> request = Read<Request>(*datagram))
        Post(serverSocket_, ProcessRequest(*request, datagram->sender), datagram->sender);
    }
  }

  void SendRequest() { Post(clientSocket_, GetRequest(), {broadcastAddress, serverBroadcastListenPort}); }

  void ReadResponses() {
    for (int i = 0; i < kMaxDatagramsPerFrame && clientSocket_.isOpen(); ++i) {
      std::optional<DiscoveryDatagram> datagram = clientSocket_.Receive();
      if (!datagram) return;
      if (std::optional<Response> response = Read<Response>(*datagram)) ProcessResponse(*response, datagram->sender);
    }
  }

  DiscoverySocket serverSocket_;
  DiscoverySocket clientSocket_;
  double nextRequestAt_ = 0.0;
};
