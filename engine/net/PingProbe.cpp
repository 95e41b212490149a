#include "engine/net/PingProbe.h"

#include <enet/enet.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/net/EnetRuntime.h"

namespace {
// Far beyond any probe's life: the handshake is sent once and never repeated.
constexpr enet_uint32 kNoRetransmitMs = 60000;
}  // namespace

PingProbe::PingProbe(std::string_view address, uint16_t port) : startedAt_(Time::realtimeAsDouble) {
  EnetRuntime::Initialise();
  ENetAddress to{};
  const std::string text(address);
  to.port = port;
  if (port == 0 || enet_address_set_host_ip(&to, text.c_str()) != 0) {
    done_ = true;
    return;
  }
  host_ = enet_host_create(nullptr, 1, 1, 0, 0);
  peer_ = host_ ? enet_host_connect(host_, &to, 1, 0) : nullptr;
  if (!peer_) {
    Close();
    done_ = true;
    return;
  }
  peer_->roundTripTime = kNoRetransmitMs;
  enet_host_flush(host_);
}

PingProbe::~PingProbe() { Close(); }

bool PingProbe::isDone() {
  if (done_) return true;
  ENetEvent event;
  for (;;) {
    const int result = enet_host_service(host_, &event, 0);
    if (result <= 0) {
      done_ = result < 0;
      break;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      time_ = static_cast<int>(std::lround((Time::realtimeAsDouble - startedAt_) * 1000.0));
      // Tells the host to forget the half-made connection; its acknowledgement is never sent.
      enet_peer_disconnect_now(peer_, 0);
      peer_ = nullptr;
    }
    if (event.type == ENET_EVENT_TYPE_CONNECT || event.type == ENET_EVENT_TYPE_DISCONNECT) {
      done_ = true;
      break;
    }
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  if (done_) Close();
  return done_;
}

// A probe that got no answer leaves without a word: the host has nothing to forget.
void PingProbe::Close() {
  if (peer_) enet_peer_reset(peer_);
  peer_ = nullptr;
  if (host_) enet_host_destroy(host_);
  host_ = nullptr;
}
