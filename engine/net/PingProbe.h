#pragma once
#include <cstdint>
#include <string_view>

struct _ENetHost;
struct _ENetPeer;

// The round trip to a game host, measured with one UDP probe to its game port: the
// transport's connect handshake, dropped the moment the host answers, before the host counts
// it as a connection, and sent once: one datagram a probe. Polled once a frame; no thread.
// The time is the engine's real time between the probe's start and the frame whose poll
// found the answer, so it counts whole frames, as the probe's time-out does.
class PingProbe {
 public:
  // An IPv4 address text; a host name is not looked up (the probe then fails at once).
  PingProbe(std::string_view address, uint16_t port);
  ~PingProbe();
  PingProbe(const PingProbe&) = delete;
  PingProbe& operator=(const PingProbe&) = delete;

  // Reads what arrived; true once the host answered or the probe cannot get an answer.
  bool isDone();
  // Whole milliseconds to the answer; -1 until an answer came, and for good without one.
  int time() const { return time_; }

 private:
  void Close();

  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  double startedAt_ = 0.0;
  bool done_ = false;
  int time_ = -1;
};
