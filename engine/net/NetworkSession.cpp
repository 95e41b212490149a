/*
 * Drives the server and client of one peer from the engine's input, flush and shutdown calls. A
 * transport used by both is polled and flushed once, and its events are shared out by connection
 * id. Retired objects are released at the end of each step, after the handlers have run.
 */
#include "engine/net/NetworkSession.h"

#include "engine/core/Time.h"

void NetworkSession::OnInput() {
  Transport* serverTransport = server.active_ ? server.transport() : nullptr;
  Transport* clientTransport = client.active_ && !client.host_ ? client.transport() : nullptr;
  if (serverTransport) Poll(*serverTransport, serverTransport, clientTransport);
  if (clientTransport && clientTransport != serverTransport) Poll(*clientTransport, serverTransport, clientTransport);
  server.ReleaseRetired();
  client.ReleaseRetired();
}

void NetworkSession::Poll(Transport& transport, Transport* serverTransport, Transport* clientTransport) {
  events_.clear();
  transport.Poll(events_);
  for (TransportEvent& event : events_) {
    // On a shared transport the client takes just its own connection ids; on a separate one it
    // takes every event. active_ is read per event because a handler may stop either side.
    const bool clientsOwn = &transport == clientTransport && client.active_ &&
                            (client.OwnsTransportConnection(event.connectionId) || &transport != serverTransport);
    if (clientsOwn)
      client.HandleEvent(event);
    else if (&transport == serverTransport && server.active_)
      server.HandleEvent(event);
  }
}

bool NetworkSession::FlushDue() {
  if (sendRate <= 0) return true;
  const float interval = 1.f / static_cast<float>(sendRate);
  sinceFlush_ += Time::unscaledDeltaTime;
  if (sinceFlush_ + 1e-5f < interval) return false;
  // Keeps the remainder so the rate holds on average. At sendRate 20 the interval is 0.05 s: 0.064
  // leaves 0.014, while 0.12 drops to 0 instead of causing a burst.
  sinceFlush_ = sinceFlush_ >= 2.f * interval ? 0.f : sinceFlush_ - interval;
  return true;
}

void NetworkSession::OnNetworkFlush() {
  if (!FlushDue()) return;
  // What the host's own client sent this frame reaches the server in this flush.
  client.Flush();
  server.ProcessLocal();
  server.Flush();
  client.ProcessLocal();
  client.Flush();
  Transport* serverTransport = server.active_ ? server.transport() : nullptr;
  Transport* clientTransport = client.active_ && !client.host_ ? client.transport() : nullptr;
  if (serverTransport) serverTransport->Flush();
  if (clientTransport && clientTransport != serverTransport) clientTransport->Flush();
  server.ReleaseRetired();
  client.ReleaseRetired();
}

void NetworkSession::OnShutdown() {
  // Both sets of events are emptied before either side stops.
  client.events_ = {};
  server.events_ = {};
  client.Stop();
  server.Stop();
  server.ReleaseRetired();
  client.ReleaseRetired();
}
