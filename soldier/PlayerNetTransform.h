#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/net/NetworkBehaviour.h"
#include "match/RateWindow.h"
#include "soldier/TransformSyncText.h"

class PlayerControl;

// Moves every copy of a soldier after its owner: the owner's copy sends its position, look,
// velocity, held item and stance as a short text, the host checks and relays it, and every
// other copy eases toward what it last received, snapping when it lags too far behind.
class PlayerNetTransform : public NetworkBehaviour {
 public:
  // Sends a second before the first echo from the host.
  static constexpr float FIRST_RATE = 3.f;
  // Seconds before the first send.
  static constexpr float FIRST_SEND = 1.f;
  // A lag in metres beyond which a copy jumps to the received pose.
  static constexpr float SNAP_DIST = 8.f;
  // Seated, a copy keeps its received position this far above the seat, so that on leaving
  // it the soldier does not slide from a stale point.
  static constexpr float SEATED_LIFT = 2.f;
  // Metres around the play area within which the host relays a position.
  static constexpr float PLAY_AREA_MARGIN = 50.f;

  Vector3 _recivedPos;
  // The physics step of a copy without a body uses it as the soldier's velocity.
  Vector3 _recivedVel;
  Ref<PlayerControl> _player;

  int ReceivedRot() const { return _recivedRot; }
  int ReceivedAim() const { return _recivedAim; }
  // Sends a second on the owner; the easing rate elsewhere.
  float UpdateRate() const { return cadence_.rate; }

  void CmdSyncTransform(const std::string& _syncData);
  void RpcGetTransform(const std::string& _syncData);
  const CallTable& networkCalls() const override;

  void OnStartClient() override;
  // The owner's sends.
  void Update() override;
  // Every other copy's easing.
  void FixedUpdate() override;

 private:
  void Send(PlayerControl& player);
  void Ease(PlayerControl& player);
  // On the host: at most one warning a second for this sender.
  void WarnDropped(const std::string& why);

  // The owner's send rate and timer; the rate is also the easing rate of the other copies.
  TransformSyncCadence cadence_{FIRST_RATE, FIRST_SEND};
  float snapDist = SNAP_DIST;
  int _recivedRot = 0;
  int _recivedAim = 0;
  int _recivedInventoryType = 0;
  int _recivedWeaponID = 0;
  // On the host: this sender's texts in the current second, and when it was last warned.
  RateWindow relayed_{2 * 6 + 2, 1.0};
  double lastWarning_ = -1.0;
};
