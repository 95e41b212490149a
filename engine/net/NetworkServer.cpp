/*
 * Runs the server side of a session: it accepts connections, checks and dispatches their messages,
 * and takes everything down again. Transport events enter at HandleEvent and the host's own
 * packets at ProcessLocal; both meet in HandlePacket, which passes each message through
 * HandleMessage to its handler, OnCall for remote calls. Flush sends what is queued and then
 * removes the connections that asked to go. A removed connection moves from clients_ to retired_,
 * so references held further up the call stack stay valid until ReleaseRetired.
 */
#include "engine/net/NetworkServer.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/net/LocalConnection.h"
#include "engine/net/MessageBatch.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/RemoteConnection.h"
#include "engine/net/SessionMessages.h"

namespace {
// Places of the transport beyond the connection limit, so that a client over it still
// connects long enough to hear why it is refused.
constexpr int REFUSAL_PLACES = 4;

std::string Describe(int connectionId, const std::string& address) {
  return "connection " + std::to_string(connectionId) + " (" + address + ")";
}

std::string Describe(const NetworkConnection& connection) { return Describe(connection.connectionId, connection.address); }
}  // namespace

NetworkServer::NetworkServer() = default;
NetworkServer::~NetworkServer() = default;

NetworkServer& NetworkServer::Instance() { return NetworkSession::Current().server; }

bool NetworkServer::active() { return Instance().active_; }

// Set these before Listen, which reports a failed start through them, and again for each session,
// since Stop clears them.
void NetworkServer::SetEvents(ServerEvents events) { Instance().events_ = std::move(events); }

NetworkConnection* NetworkServer::commandSender() { return Instance().commandSender_; }

bool NetworkServer::Listen(Transport& transport, int maxConnections, const FloodProtection& floodProtection) {
  NetworkServer& server = Instance();
  if (server.active_) {
    Log::Warning("[NetworkServer] already listening");
    return false;
  }
  // With a limit of 100 the transport takes 104, so the 101st remote client still gets a link on
  // which to be refused. On failure active_ stays false and Listen can be called again.
  if (!transport.Listen(maxConnections + REFUSAL_PLACES)) {
    server.ReportError(nullptr, "could not listen on port " + std::to_string(transport.port));
    return false;
  }
  server.active_ = true;
  server.transport_ = &transport;
  server.maxConnections_ = maxConnections;
  server.floodProtection_ = floodProtection;
  server.nextNetId_ = 1;
  server.RegisterSessionHandlers();
  return true;
}

// Runs on each Listen because Stop clears the handler table; handlers registered from outside are
// lost with it and must be registered again too.
void NetworkServer::RegisterSessionHandlers() {
  handlers_.Register<CallMessage>(
      [this](NetworkConnection& connection, const CallMessage& message) { OnCall(connection, message); }, true);
}

void NetworkServer::Shutdown() { Instance().Stop(); }

void NetworkServer::Stop() {
  if (!active_) return;
  // The host's own client goes first, so that it never outlives its server.
  NetworkClient& client = NetworkSession::Current().client;
  if (client.host_) client.Stop();
  // Iterates over a copy, because stopping an object may change spawned_. An object that is gone
  // by its turn yields null and is skipped.
  const auto identities = spawned_;
  for (const auto& [netId, ref] : identities) {
    NetworkIdentity* identity = ref.get();
    if (!identity) continue;
    identity->StopServer();
    identity->isServer_ = false;
    identity->owner_ = nullptr;
    identity->netId_ = 0;
    // Only copies of templates are destroyed. An object with a scene id belongs to its scene and
    // stays there with its net id cleared.
    if (identity->sceneId == 0) {
      identity->takenDown_ = true;
      Object::Destroy(&identity->gameObject());
    }
  }
  spawned_.clear();
  Transport* link = transport_.get();
  for (auto& [id, entry] : clients_) {
    // Id 0 is the host's own client, which has no link in the transport.
    if (link && id != 0) link->Disconnect(id);
    // Retired rather than freed, since Stop may be called from a handler that is still using its
    // connection.
    retired_.push_back(std::move(entry));
  }
  clients_.clear();
  if (link) link->StopListening();
  handlers_.Clear();
  events_ = {};
  transport_.Reset();
  active_ = false;
}

// Returns a separate list, so a caller's loop survives clients joining or leaving meanwhile. The
// pointers outlive a removal only until the retired connections are released.
std::vector<NetworkConnection*> NetworkServer::connections() {
  std::vector<NetworkConnection*> list;
  for (auto& [id, entry] : Instance().clients_) list.push_back(entry.connection.get());
  return list;
}

NetworkConnection* NetworkServer::localConnection() { return FindConnection(0); }

NetworkConnection* NetworkServer::FindConnection(int connectionId) {
  auto& clients = Instance().clients_;
  auto found = clients.find(connectionId);
  return found == clients.end() ? nullptr : found->second.connection.get();
}

void NetworkServer::ReportError(NetworkConnection* connection, const std::string& text) {
  Log::Warning("[NetworkServer] " + text);
  if (events_.error) events_.error(connection, text);
}

void NetworkServer::ReportMalformed(NetworkConnection& connection, const std::string& text) {
  ReportError(&connection, text);
  auto found = clients_.find(connection.connectionId);
  // The host's own client has no guard, so its malformed messages are reported but never counted.
  if (found == clients_.end() || !found->second.guard) return;
  // With a limit of 3, the first two messages return here and the third goes on to the disconnect.
  if (++found->second.malformedMessages < floodProtection_.malformedMessagesToDisconnect) return;
  if (connection.disconnectRequested()) return;
  ReportError(&connection, Describe(connection) + " keeps sending malformed messages; disconnecting it");
  connection.Disconnect();
}

// The local connection always sits under id 0, without guard or log budget. The reference is taken
// before the move; it stays valid because only the owning pointer changes hands.
void NetworkServer::AddLocalConnection(std::unique_ptr<LocalConnection> connection) {
  connection->isAuthenticated = true;
  NetworkConnection& added = *connection;
  clients_[0] = Client{std::move(connection), nullptr, nullptr};
  if (events_.connected) events_.connected(added);
}

// The refused client still hears the reason: it goes out before the disconnect.
void NetworkServer::Refuse(int connectionId, const std::string& address) {
  Transport& link = *transport_;
  // Lives only for this call and never enters clients_, so no connected event is raised, and a
  // later Disconnected event for its id finds nothing to remove.
  RemoteConnection refused(connectionId, address, link);
  refused.Send(RefusedMessage{"The server is full."});
  refused.Flush();
  link.Disconnect(connectionId);
  ReportError(nullptr, "connection limit of " + std::to_string(maxConnections_) + " reached; refused " + address);
}

void NetworkServer::HandleEvent(TransportEvent& event) {
  switch (event.type) {
    case TransportEvent::Type::Connected: {
      Transport& link = *transport_;
      const std::string address = link.Address(event.connectionId);
      // The host's own client is taken off the count: 101 entries including id 0 are 100 remote
      // clients, which meets a limit of 100.
      const size_t remote = clients_.size() - (clients_.contains(0) ? 1 : 0);
      if (static_cast<int>(remote) >= maxConnections_) {
        Refuse(event.connectionId, address);
        return;
      }
      auto connection = std::make_unique<RemoteConnection>(event.connectionId, address, link);
      // Set before the connected event, so that its callback can still withdraw it and hold the
      // client back from handlers that require authentication.
      connection->isAuthenticated = true;
      NetworkConnection& added = *connection;
      clients_[event.connectionId] =
          Client{std::move(connection), std::make_unique<FloodGuard>(floodProtection_, Time::realtimeAsDouble),
                 std::make_unique<LogBudget>(Describe(event.connectionId, address), floodProtection_.logLinesPerWindow,
                                             floodProtection_.windowSeconds)};
      if (events_.connected) events_.connected(added);
      return;
    }
    case TransportEvent::Type::Data: {
      auto found = clients_.find(event.connectionId);
      if (found != clients_.end()) HandlePacket(found->second, event.data);
      return;
    }
    case TransportEvent::Type::Disconnected: RemoveConnection(event.connectionId, true); return;
    case TransportEvent::Type::Error: ReportError(nullptr, event.error); return;
  }
}

// The entry leaves clients_ before the callback runs, so the callback no longer finds the
// connection by id and a nested removal returns at once. The connection's objects are destroyed
// last, which lets the callback still look at them.
void NetworkServer::RemoveConnection(int connectionId, bool notify) {
  auto found = clients_.find(connectionId);
  if (found == clients_.end()) return;
  Client leaving = std::move(found->second);
  clients_.erase(found);
  NetworkConnection& connection = *leaving.connection;
  if (leaving.logBudget) leaving.logBudget->Flush();
  retired_.push_back(std::move(leaving));
  if (notify && events_.disconnected) events_.disconnected(connection);
  DestroyPlayerForConnection(connection);
}

// Compares addresses as well as ids, because an id may by now belong to a newer connection.
bool NetworkServer::Serves(const NetworkConnection& connection) const {
  auto found = clients_.find(connection.connectionId);
  return active_ && found != clients_.end() && found->second.connection.get() == &connection &&
         !connection.disconnectRequested();
}

// The client's entry may leave the list while its messages are handled; what it owns lives
// on among the retired until the phase is over, so only those are used.
void NetworkServer::HandlePacket(const Client& client, std::span<const uint8_t> packet) {
  NetworkConnection& connection = *client.connection;
  FloodGuard* guard = client.guard.get();
  if (!Serves(connection)) return;
  const LogBudget::Scope charged(client.logBudget.get());
  const bool whole = MessageBatch::Split(packet, [&](uint16_t messageId, std::span<const uint8_t> payload) {
    // An earlier message may have ended the connection or the server.
    if (!Serves(connection)) return;
    // Each message is charged by its framed size before any handler sees it. Plain drops are
    // silent; the first one in a window is reported, so a flood does not flood the log as well.
    if (guard) {
      switch (guard->Admit(MessageBatch::FramedSize(payload.size()), Time::realtimeAsDouble)) {
        case FloodGuard::Verdict::Accept: break;
        case FloodGuard::Verdict::Drop: return;
        case FloodGuard::Verdict::DropFirstInWindow:
          ReportError(&connection, Describe(connection) + " is over its message budget; its messages are dropped");
          return;
        case FloodGuard::Verdict::Disconnect:
          ReportError(&connection, Describe(connection) + " keeps flooding; disconnecting it");
          connection.Disconnect();
          return;
      }
    }
    HandleMessage(connection, messageId, payload);
  });
  if (!whole && Serves(connection)) ReportMalformed(connection, "malformed packet from " + Describe(connection));
}

// Catches what a handler throws, so that one bad message does not stop the rest of the packet.
// Unknown and malformed messages count against the sender; unauthenticated ones and exceptions do
// not.
void NetworkServer::HandleMessage(NetworkConnection& connection, uint16_t messageId, std::span<const uint8_t> payload) {
  std::string_view name;
  try {
    switch (handlers_.Dispatch(connection, messageId, payload, name)) {
      case MessageHandlers::Result::Handled: return;
      case MessageHandlers::Result::Unknown:
        ReportMalformed(connection, "unknown message id " + std::to_string(messageId) + " from " + Describe(connection));
        return;
      case MessageHandlers::Result::Malformed:
        ReportMalformed(connection, "malformed " + std::string(name) + " from " + Describe(connection));
        return;
      case MessageHandlers::Result::Unauthenticated:
        Log::Warning("[NetworkServer] " + std::string(name) + " from unauthenticated " + Describe(connection) +
                     " dropped");
        return;
    }
  } catch (const std::exception& exception) {
    Log::Exception("[NetworkServer] " + std::string(name) + " from " + Describe(connection) + ": " + exception.what(),
                   "  at NetworkServer::HandleMessage (" + std::string(name) + ")");
    if (events_.exception) events_.exception(&connection, exception.what());
  }
}

void NetworkServer::OnCall(NetworkConnection& connection, const CallMessage& message) {
  // Dropped without counting against the sender: a scene change makes clients not ready while
  // their calls may still be under way.
  if (!connection.isReady()) {
    Log::Warning("[NetworkServer] a call from " + Describe(connection) + " before it is ready was dropped");
    return;
  }
  // Each lookup passes null on to the next, so a missing object, component or call ends in the
  // same check below.
  NetworkIdentity* identity = FindSpawned(message.netId);
  NetworkBehaviour* behaviour = identity ? identity->BehaviourAt(message.componentIndex) : nullptr;
  const CallTable::Entry* entry = behaviour ? behaviour->networkCalls().Find(message.callId) : nullptr;
  if (!entry) {
    Log::Warning("[NetworkServer] a call from " + Describe(connection) + " names no call (net id " +
                 std::to_string(message.netId) + ", component " + std::to_string(message.componentIndex) + ", call " +
                 std::to_string(message.callId) + ")");
    return;
  }
  if (entry->kind != CallKind::Command) {
    Log::Error("RPC " + entry->name + " called on server.");
    return;
  }
  if (entry->access == CallAccess::OwnerOnly && identity->owner_ != &connection) {
    Log::Warning("[NetworkServer] " + entry->name + " on " + identity->gameObject().name +
                 " dropped: " + Describe(connection) + " does not own it");
    return;
  }
  NetworkReader reader(message.arguments);
  // Saved rather than assumed null, so that a command handled inside another gives the outer one
  // its sender back.
  NetworkConnection* const previousSender = commandSender_;
  commandSender_ = &connection;
  // Put back even when the handler throws.
  struct RestoreSender {
    NetworkConnection*& slot;
    NetworkConnection* value;
    ~RestoreSender() { slot = value; }
  } restore{commandSender_, previousSender};
  if (!entry->invoke(*behaviour, reader))
    ReportMalformed(connection, "malformed arguments of " + entry->name + " from " + Describe(connection));
}

void NetworkServer::SendToReady(uint16_t messageId, std::span<const uint8_t> payload, std::string_view name) {
  for (auto& [id, entry] : clients_)
    if (entry.connection->isReady()) entry.connection->Send(messageId, payload, name);
}

void NetworkServer::ProcessLocal() {
  auto found = clients_.find(0);
  if (found == clients_.end()) return;
  auto& local = static_cast<LocalConnection&>(*found->second.connection);
  for (const auto& packet : local.TakeIncoming()) {
    // Looked up again for each packet, since handling the previous one may have removed the host's
    // client or stopped the server.
    found = clients_.find(0);
    if (found == clients_.end() || found->second.connection.get() != &local) return;
    HandlePacket(found->second, packet);
  }
}

// Sends first and disconnects after, so that a leaving client's last messages are handed over. The
// ids are collected because RemoveConnection erases from clients_, which must not happen during
// the loop over it.
void NetworkServer::Flush() {
  if (!active_) return;
  std::vector<int> leaving;
  for (auto& [id, entry] : clients_) {
    entry.connection->Flush();
    if (entry.connection->disconnectRequested()) leaving.push_back(id);
  }
  for (int id : leaving) {
    if (id == 0) {
      // The host's own client was sent away: it stops like any client.
      NetworkSession::Current().client.Stop();
      continue;
    }
    // Fetched anew on each pass: a disconnected callback may stop the server, which resets the
    // transport and leaves RemoveConnection nothing to find.
    if (Transport* link = transport_.get()) link->Disconnect(id);
    RemoveConnection(id, true);
  }
}
