#pragma once
#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

// The vehicle's rules over plain values, for its frame and slow steps.
struct VehicleRules {
  // A rate below this would send nothing, or divide by zero once halved.
  static constexpr int MIN_SYNC_RATE = 2;
  // At this speed and above a tank sends at half its rate.
  static constexpr float FAST_SPEED = 1.f;
  static constexpr float PUSH_LOOK_AHEAD = 3.f;
  static constexpr float PUSH_RADIUS_SQR = 100.f;
  static constexpr float FALL_OUT_HEIGHT = -50.f;
  static constexpr float SLOW_STEP = 0.5f;
  // An empty tank this healthy burns when its idle time is up; a wreck-to-be does not.
  static constexpr int IDLE_BURN_HEALTH = 3;
  // How far outside the play area a driver's reported position may lie.
  static constexpr float PLAY_AREA_MARGIN = 50.f;

  // Seconds to the next sync text: 1 / rate while slow, 1 / (rate / 2) in whole numbers for
  // a moving tank.
  static float SyncInterval(int transformSyncRate, bool isTank, float speed);
  // The sync texts a second that the host relays from one driver: twice the rate, and two
  // more for a frame's jitter.
  static int RelayLimit(int transformSyncRate);

  enum class SyncSender { none, playerCommand, hostRpc };
  // Who sends this copy's sync text: the local driver by command, else the host for an
  // empty tank or its own bot driver.
  static SyncSender WhoSends(bool localPlayerDrives, bool onlyServer, bool hostsBotDrives);

  // Where a tank will be soon: ahead by its share of top speed, times the look-ahead.
  static Vector3 PushPoint(Vector3 position, Vector3 forward, float forwardSpeed, float topSpeed);
  // Out of the tank's way: to its side (a bot on the centre line goes left) and half a step
  // along or against its heading, by where the bot stands in the tank's own axes.
  static Vector3 RepelDir(Vector3 botInVehicleAxes, Vector3 right, Vector3 forward);

  struct IdleStep {
    float timer;
    bool burn;
  };
  // The host's count of seconds with every seat empty, one slow step on.
  static IdleStep Idle(float serverIdleTimer, bool allSeatsEmpty, int health);
  // The hull icon's turn: the angle in degrees of the vehicle's heading from the camera's,
  // clockwise on the screen (0 ahead, 90 to the camera's right, 270 to its left). All three
  // directions are flattened first.
  static float IndicatorAngle(Vector3 vehicleForward, Vector3 cameraForward, Vector3 cameraRight);
  // A seat icon's scale by seat index; seats beyond the fifth take the last.
  static float SeatScale(int seat);
  static bool FellOut(float height) { return height < FALL_OUT_HEIGHT; }
  // A reported position no farther than the margin outside the play area.
  static bool NearPlayArea(const Bounds& playArea, Vector3 position) {
    return playArea.SqrDistance(position) <= PLAY_AREA_MARGIN * PLAY_AREA_MARGIN;
  }
};
