#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

class RandomSource;

// The rules a bot lives by, over plain values: its three wire texts, when it sends its
// state, the item in its hand, the difficulty table, the shot cadence, the stance, the stuck
// timer, the choice of a target and the fall out of the world.
struct NpcRules {
  // ---- vectors ----
  // The bots' zero: a squared length below 1e-10.
  static bool IsZero(Vector3 v) { return v.sqrMagnitude() < 1e-10f; }
  // A vector shorter than 0.00001 normalises to zero.
  static Vector3 Normalized(Vector3 v);
  // The normalised linear blend, its factor held within 0 and 1.
  static Quaternion Blend(Quaternion from, Quaternion to, float t) { return Quaternion::Lerp(from, to, t); }
  // The longer vector cut to `length`, keeping its direction.
  static Vector3 ClampLength(Vector3 v, float length);

  // ---- the sync text: position*yaw*aim*team*vehicle,seat*running*stance ----
  struct SyncState {
    Vector3 position;
    int yaw = 0;
    int aim = 0;
    std::string team;
    uint32_t vehicleId = 0;
    int seat = 0;
    bool running = false;
    int crouch = 0;
  };
  // Into `out`, whose capacity is kept: the position to 1 decimal (halves to even, shortest
  // form), yaw and aim pitch rounded down to whole degrees.
  static void WriteSync(std::string& out, Vector3 position, float yaw, float aimPitch, std::string_view team,
                        uint32_t vehicleId, int seat, bool running, int crouch);
  // None unless all seven fields read.
  static std::optional<SyncState> ReadSync(std::string_view text);
  // The host sends when the bot moved more than 0.1 m or turned more than 5 degrees since
  // what it sent last.
  static bool SyncChanged(Vector3 position, float yaw, Vector3 sentPosition, float sentYaw);
  // Seconds to the next sync check: once a second while seated, else 1 / the sync rate (2
  // per second without a match).
  static float SyncInterval(bool seated, std::optional<int> syncRate);

  // ---- the shot text: x,y,z of the direction to 2 decimals, shortest form ----
  static std::string WriteShot(Vector3 direction);
  static std::optional<Vector3> ReadShot(std::string_view text);

  // ---- the grenade throw text: five lines, numbers with one decimal ----
  struct GrenadeThrow {
    std::string key;
    Vector3 position;
    Vector3 eulerAngles;
    Vector3 velocity;
    Vector3 torque;
  };
  static std::string WriteGrenade(const GrenadeThrow& throwing);
  // None unless lines 2 to 5 are all vectors; line 1 is not read.
  static std::optional<GrenadeThrow> ReadGrenade(std::string_view text);
  // The throw's strength by the aim pivot's pitch (0..360, down positive): 3 looking down,
  // 5 near level, 8 beyond.
  static float GrenadeStrength(float pitch);

  // ---- the hand item ----
  // Every eighth bot carries a launcher once vehicles are in play.
  static bool IsAntiTank(uint32_t netId, size_t vehicles) { return netId % 8 == 0 && vehicles > 0; }
  // A weapon index of `weaponCount`: the M1915 and MG42 are drawn again half the time, and
  // the mounted guns become the M1 Garand.
  static int DrawWeapon(int weaponCount, RandomSource& random);

  // ---- combat ----
  struct Difficulty {
    // Engagement range in whole metres, [rangeMin, rangeEnd).
    int rangeMin = 0;
    int rangeEnd = 0;
    // A grenade when a draw from [0, grenadeRoll) gives grenadeHit.
    int grenadeRoll = 1;
    int grenadeHit = 0;
    // The delay of a shot at close range.
    float delayMin = 0.f;
    float delayMax = 0.f;
    float aimNoise = 0.f;
  };
  // Rows 0 to 3; any other value takes row 3.
  static const Difficulty& DifficultyRow(int difficulty);
  // The far shot delay's multiplier: the bot count modulo 10, 1 for 0 and 1.
  static int FarShotFactor(size_t bots);
  // The countdown to the next shot decision: at least one shot's time, at most 10 s.
  static float ShotCountdown(float delay, float shotsPerSecond);
  // Seconds between shots at a rate; a rate of 0 or less counts as one a second.
  static float ShotInterval(float shotsPerSecond) { return shotsPerSecond > 0.f ? 1.f / shotsPerSecond : 1.f; }
  // The pause between a seated bot's bursts: random(0.5, 2) / difficulty held within 1..10.
  static float SeatedCadence(int difficulty, RandomSource& random);

  // ---- the plan ----
  // A path point counts as reached within its index + 10 metres.
  static float ReachRadius(int index) { return static_cast<float>(index) + 10.f; }
  // The fastest a bot moves by stance: prone 1.5, crouched 3, standing 8 m/s.
  static float StanceSpeedCap(int crouch);
  struct Stance {
    int crouch = 0;
    float crouchTimer = 0.f;
  };
  // An engaging bot within half its range takes a random stance for 5 to 30 s once its timer
  // has run out; beyond half its range it stands; at exactly half nothing changes.
  static Stance EngageStance(Stance current, float distToEnemy, float shootRange, RandomSource& random);
  // The stuck timer after a step on foot: it counts while the bot (alive) moves slower than
  // 1 m/s and turns into an escape of 3 to 6 s beyond 2 s; otherwise it moves toward 0.
  static float StuckOnFoot(float stuckTimer, float speedSqr, bool alive, float step, RandomSource& random);
  // A seated driver slower than 2 m/s with its target out of range counts; beyond 3 s it
  // escapes for 6 s. Every other seated bot moves toward 0.
  static float StuckSeated(float stuckTimer, bool stuckDriver, float step);

  // One soldier or bot a bot may aim at.
  struct Candidate {
    Vector3 position;
    // It sits in a vehicle seat.
    bool inVehicle = false;
  };
  // The index of the target among `candidates`, or -1: the nearest (the first of equally
  // near), among those in vehicles when the bot prefers vehicles and there are any; a bot
  // with a path takes it only within its range.
  static int ChooseTarget(Vector3 from, const std::vector<Candidate>& candidates, bool prefersVehicles, bool hasPath,
                          float shootRange);

  // Out of the world: more than 2 m below the lowest ground of the map's level, or above
  // 500 m.
  static bool FellOut(float height, float terrainLevel) { return height < terrainLevel - 2.f || height > 500.f; }
};
