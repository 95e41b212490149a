/*
 * Runs the client side of a session, either to a remote host over a transport or inside the host
 * itself over a local pipe. Connect and ConnectHost make the client active and register its
 * handlers, but a remote link gets its connection object only when HandleEvent sees Connected.
 * Packets from Data events and from ProcessLocal both pass through HandlePacket and HandleMessage
 * to those handlers. Ready needs a connection, and AddPlayer needs Ready first. Disconnect, a lost
 * link and a disconnect request found by Flush all end in Stop. The static functions work on the
 * current session's client.
 */
#include "engine/net/NetworkClient.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/net/LocalConnection.h"
#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/RemoteConnection.h"
#include "engine/net/SessionMessages.h"

NetworkClient::NetworkClient() = default;
NetworkClient::~NetworkClient() = default;

NetworkClient& NetworkClient::Instance() { return NetworkSession::Current().client; }

bool NetworkClient::active() { return Instance().active_; }

bool NetworkClient::isConnected() { return Instance().connected_; }

bool NetworkClient::isHostClient() { return Instance().host_; }

bool NetworkClient::ready() { return Instance().ready_; }

NetworkConnection* NetworkClient::connection() {
  NetworkClient& client = Instance();
  return client.connected_ ? client.connection_.get() : nullptr;
}

NetworkIdentity* NetworkClient::localPlayer() { return Instance().localPlayer_.get(); }

const std::string& NetworkClient::refusal() { return Instance().refusal_; }

void NetworkClient::SetEvents(ClientEvents events) { Instance().events_ = std::move(events); }

void NetworkClient::RegisterPrefab(std::string_view templateName) { Instance().prefabs_.emplace(templateName); }

bool NetworkClient::IsRegisteredPrefab(std::string_view templateName) {
  const auto& prefabs = Instance().prefabs_;
  return !templateName.empty() && prefabs.find(templateName) != prefabs.end();
}

bool NetworkClient::Connect(Transport& transport, std::string_view address) {
  NetworkClient& client = Instance();
  if (client.active_) {
    Log::Warning("[NetworkClient] already connected or connecting");
    return false;
  }
  client.address_ = std::string(address);
  // Cleared as a new attempt starts, so the reason can still be read after the refused connection
  // has ended.
  client.refusal_.clear();
  const int id = transport.Connect(address);
  // On 0 the client has not become active yet, so another Connect may follow at once.
  if (id == 0) {
    client.ReportError("could not connect to " + client.address_);
    return false;
  }
  client.transport_ = &transport;
  client.transportConnection_ = id;
  client.active_ = true;
  client.RegisterSessionHandlers();
  return true;
}

void NetworkClient::ConnectHost() {
  NetworkClient& client = Instance();
  if (client.active_ || !NetworkServer::active()) {
    Log::Warning("[NetworkClient] the host's own client needs an active server and no other connection");
    return;
  }
  // The two ends share this pipe: the client keeps one and the server is given the other below.
  auto pipe = std::make_shared<LocalConnection::Pipe>();
  auto clientEnd = std::make_unique<LocalConnection>(pipe, LocalConnection::End::Client);
  clientEnd->isAuthenticated = true;
  // A plain pointer to the object connection_ owns, kept for TakeIncoming; Stop sets it to null
  // when it retires the connection.
  client.local_ = clientEnd.get();
  client.connection_ = std::move(clientEnd);
  // State and handlers are in place before the server gets its end, so anything that runs during
  // AddLocalConnection finds a connected client.
  client.active_ = client.connected_ = client.host_ = true;
  client.address_ = "localhost";
  client.RegisterSessionHandlers();
  NetworkSession::Current().server.AddLocalConnection(
      std::make_unique<LocalConnection>(pipe, LocalConnection::End::Server));
}

void NetworkClient::RegisterSessionHandlers() {
  handlers_.Register<SpawnMessage>([this](NetworkConnection&, const SpawnMessage& message) { OnSpawn(message); },
                                   false);
  handlers_.Register<ObjectDestroyMessage>(
      [this](NetworkConnection&, const ObjectDestroyMessage& message) { OnObjectDestroy(message.netId); }, false);
  handlers_.Register<CallMessage>([this](NetworkConnection&, const CallMessage& message) { OnCall(message); }, false);
  // The handler records and reports the refusal but does not itself close the connection. An empty
  // reason is replaced, so a refusal never leaves the stored text empty.
  handlers_.Register<RefusedMessage>(
      [this](NetworkConnection&, const RefusedMessage& message) {
        refusal_ = message.reason.empty() ? std::string("no reason given") : message.reason;
        ReportError("the host refused this client: " + refusal_);
      },
      false);
}

void NetworkClient::Disconnect() { Instance().Stop(); }

void NetworkClient::Stop() {
  // A repeated call does nothing, so the disconnected event is not raised twice for one
  // connection.
  if (!active_) return;
  if (host_) {
    NetworkServer& server = NetworkSession::Current().server;
    // The host's client has no transport link to close; the server removes its own end, connection
    // 0, instead.
    if (server.active_) server.RemoveConnection(0, true);
  } else if (Transport* link = transport_.get(); link && transportConnection_ != 0) {
    link->Disconnect(transportConnection_);
  }
  ResetSpawned();
  // Stop may run inside a handler that still holds a reference to this connection, so the object
  // is set aside rather than destroyed here.
  if (connection_) retired_.push_back(std::move(connection_));
  local_ = nullptr;
  active_ = connected_ = ready_ = host_ = false;
  transport_.Reset();
  transportConnection_ = 0;
  localPlayer_.Reset();
  sceneObjects_.clear();
  handlers_.Clear();
  // Moved out and cleared before the callback runs, so the callback can set new events and connect
  // again without losing them. It also means that events must be set anew for the next connection.
  const ClientEvents events = std::move(events_);
  events_ = {};
  if (events.disconnected) events.disconnected();
}

bool NetworkClient::OwnsTransportConnection(int connectionId) const {
  return active_ && !host_ && connectionId == transportConnection_;
}

void NetworkClient::ReportError(const std::string& text) {
  Log::Warning("[NetworkClient] " + text);
  if (events_.error) events_.error(text);
}

void NetworkClient::HandleEvent(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected:
      // A second Connected event is ignored, and so is one that comes after the transport is gone.
      if (connection_ || !transport_) return;
      connection_ =
          std::make_unique<RemoteConnection>(event.connectionId, transport_->Address(event.connectionId), *transport_);
      connection_->isAuthenticated = true;
      connected_ = true;
      return;
    case TransportEvent::Type::Data:
      if (connection_) HandlePacket(event.data);
      return;
    case TransportEvent::Type::Disconnected:
      // A link that closes before it ever connected is a failed attempt, so the error is raised
      // ahead of the disconnected event.
      if (!connected_) ReportError("could not connect to " + address_);
      // Zeroed first so that Stop does not ask the transport to close a link that has already
      // ended.
      transportConnection_ = 0;
      Stop();
      return;
    case TransportEvent::Type::Error: ReportError(event.error); return;
  }
}

void NetworkClient::HandlePacket(std::span<const uint8_t> packet) {
  NetworkConnection* link = connection_.get();
  const bool whole = MessageBatch::Split(packet, [&](uint16_t messageId, std::span<const uint8_t> payload) {
    // An earlier message may have ended the connection.
    if (connection_.get() == link && link) HandleMessage(messageId, payload);
  });
  // No error is raised once a handler has ended the connection partway through the packet.
  if (!whole && connection_.get() == link) ReportError("malformed packet from the host");
}

void NetworkClient::HandleMessage(uint16_t messageId, std::span<const uint8_t> payload) {
  std::string_view name;
  // An exception is caught per message, so the later messages of the same packet still run.
  try {
    switch (handlers_.Dispatch(*connection_, messageId, payload, name)) {
      case MessageHandlers::Result::Handled:
      case MessageHandlers::Result::Unauthenticated: return;
      case MessageHandlers::Result::Unknown:
        ReportError("unknown message id " + std::to_string(messageId) + " from the host");
        return;
      case MessageHandlers::Result::Malformed: ReportError("malformed " + std::string(name) + " from the host"); return;
    }
  } catch (const std::exception& exception) {
    Log::Exception("[NetworkClient] " + std::string(name) + " from the host: " + exception.what(),
                   "  at NetworkClient::HandleMessage (" + std::string(name) + ")");
    if (events_.exception) events_.exception(exception.what());
  }
}

void NetworkClient::ProcessLocal() {
  if (!host_ || !local_) return;
  // The range is evaluated once, so a handler that stops the client and clears local_ does not
  // upset the loop; HandlePacket then runs no more messages.
  for (const auto& packet : local_->TakeIncoming()) HandlePacket(packet);
}

void NetworkClient::Flush() {
  if (!connection_) return;
  // Flushed before the request is checked, so what was queued ahead of a disconnect is handed on
  // first.
  connection_->Flush();
  if (connection_->disconnectRequested()) Stop();
}

bool NetworkClient::Ready() {
  NetworkClient& client = Instance();
  if (!client.connected_) {
    Log::Warning("[NetworkClient] Ready needs a connection to a host");
    return false;
  }
  // Calling again succeeds without sending a second message.
  if (client.ready_) return true;
  client.ready_ = true;
  client.connection_->Send(ReadyMessage{});
  return true;
}

// Changes only this side's flag and tells the host nothing; the next Ready sends its message
// again.
void NetworkClient::SetNotReady() { Instance().ready_ = false; }

bool NetworkClient::AddPlayer() {
  NetworkClient& client = Instance();
  // Ready sets the flag only with a connection and Stop clears both, so this check covers the
  // connection used below.
  if (!client.ready_) {
    Log::Warning("[NetworkClient] AddPlayer needs a ready client");
    return false;
  }
  if (client.localPlayer_) {
    Log::Warning("[NetworkClient] this client already has a player object");
    return false;
  }
  // True means the request was sent; localPlayer_ is not set here.
  client.connection_->Send(AddPlayerMessage{});
  return true;
}
