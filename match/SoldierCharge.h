#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Vector3.h"

// When the fighting is loud and many soldiers of the local player's team run near it, one
// of them whistles and the rest charge screaming. The choice of who charges, as a plain rule.
struct SoldierCharge {
  static constexpr float CHECK_STEP = 0.5f;
  static constexpr float MIN_WAR_INTENSITY = 15.f;
  // A check that finds no charge is repeated this much later.
  static constexpr float RETRY_TIME = 15.f;
  static constexpr size_t MIN_SOLDIERS = 16;
  static constexpr size_t MAX_PARTY = 32;
  static constexpr size_t MIN_PARTY = 12;
  // Squared: faster than 4 m/s, within 100 m.
  static constexpr float MIN_SPEED_SQR = 16.f;
  static constexpr float MAX_DISTANCE_SQR = 10000.f;
  // The cool-down after a charge: a whole number of minutes from 2 to 5.
  static constexpr int MIN_COOL_DOWN_MINUTES = 2;
  static constexpr int MAX_COOL_DOWN_MINUTES = 5;

  struct Soldier {
    bool sameTeam = false;
    Vector3 velocity;
    Vector3 position;
    // Metres from the local camera.
    float camDist = 0.f;
  };
  // Bots (or players) are looked at only when their registry holds this many.
  static bool Considers(size_t registered) { return registered >= MIN_SOLDIERS; }
  static bool Joins(const Soldier& soldier, Vector3 localPosition);
  // The indices of the soldiers who charge, nearest the camera first: those who join, in
  // the given order up to 32 of them, when at least 12 do; none otherwise.
  static std::vector<size_t> Party(std::span<const Soldier> soldiers, Vector3 localPosition);
};
