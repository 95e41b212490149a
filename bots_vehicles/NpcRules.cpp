/*
 * Turns a bot's state, its shots and its grenade throws into short texts and back, and works out
 * its timers, stance, weapon and target from plain values. Nothing about a bot is stored here:
 * callers pass in the current timer or stance and keep what is returned. Each reader checks the
 * layout its writer produces and returns no value for a text that does not fit, so both sides of a
 * format have to change together. Random choices draw from the caller's source, so the order of
 * draws is part of the result.
 */
#include "bots_vehicles/NpcRules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"
#include "match/SharedTypes.h"

namespace {
constexpr char SYNC_SPLIT = '*';
// Must match WriteSync: six separators make seven fields, with vehicle and seat sharing one.
constexpr int SYNC_FIELDS = 7;
// Squared, so that SyncChanged needs no square root: 0.1 m times 0.1 m.
constexpr float SEND_DISTANCE_SQR = 0.01f;
constexpr float SEND_TURN = 5.f;
constexpr float SEATED_SYNC_INTERVAL = 1.f;
constexpr int NO_MATCH_SYNC_RATE = 2;
constexpr float LONGEST_SHOT_COUNTDOWN = 10.f;

void AppendRounded(std::string& out, float value, int decimals) { out += NumberText::Rounded(value, decimals); }

std::string OneDecimal(Vector3 v) {
  return NumberText::Fixed(v.x, 1) + "," + NumberText::Fixed(v.y, 1) + "," + NumberText::Fixed(v.z, 1);
}

std::optional<Vector3> ReadVector(std::string_view text) {
  const std::vector<std::string> parts = StringUtil::Split(text, ',');
  // The part count is checked before parsing, so a text with two or four parts never reaches the
  // vector parser.
  if (parts.size() != 3) return std::nullopt;
  return GameUtility::GetStringVector(text);
}
}  // namespace

Vector3 NpcRules::Normalized(Vector3 v) {
  const float length = v.magnitude();
  // Returning zero for a tiny vector avoids a division by nearly nothing.
  return length < 0.00001f ? Vector3::zero : v / length;
}

Vector3 NpcRules::ClampLength(Vector3 v, float length) {
  const float current = v.magnitude();
  // A vector of length 10 with a limit of 4 is scaled by 0.4; one already within the limit comes
  // back untouched. The test above 0 keeps a zero vector out of the division.
  return current > length && current > 0.f ? v * (length / current) : v;
}

void NpcRules::WriteSync(std::string& out, Vector3 position, float yaw, float aimPitch, std::string_view team,
                         uint32_t vehicleId, int seat, bool running, int crouch) {
  out.clear();
  AppendRounded(out, position.x, 1);
  out += ',';
  AppendRounded(out, position.y, 1);
  out += ',';
  AppendRounded(out, position.z, 1);
  out += SYNC_SPLIT;
  // The floor comes before the cast because the cast alone cuts toward zero: -0.5 is sent as -1,
  // not 0.
  out += std::to_string(static_cast<int>(std::floor(yaw)));
  out += SYNC_SPLIT;
  out += std::to_string(static_cast<int>(std::floor(aimPitch)));
  out += SYNC_SPLIT;
  out += team;
  out += SYNC_SPLIT;
  out += std::to_string(vehicleId);
  out += ',';
  out += std::to_string(seat);
  out += SYNC_SPLIT;
  out += running ? "True" : "False";
  out += SYNC_SPLIT;
  out += std::to_string(crouch);
}

std::optional<NpcRules::SyncState> NpcRules::ReadSync(std::string_view text) {
  const std::vector<std::string> fields = StringUtil::Split(text, SYNC_SPLIT);
  // Checked first, since the code below indexes fields up to 6 directly.
  if (fields.size() != SYNC_FIELDS) return std::nullopt;
  SyncState state;
  const auto position = ReadVector(fields[0]);
  const auto yaw = NumberText::ParseInt(fields[1]);
  const auto aim = NumberText::ParseInt(fields[2]);
  const std::vector<std::string> vehicle = StringUtil::Split(fields[4], ',');
  if (!position || !yaw || !aim || vehicle.size() != 2) return std::nullopt;
  const auto vehicleId = NumberText::ParseUInt(vehicle[0]);
  const auto seat = NumberText::ParseInt(vehicle[1]);
  const auto crouch = NumberText::ParseInt(fields[6]);
  const bool isTrue = StringUtil::EqualsIgnoreCase(fields[5], "True");
  if (!vehicleId || !seat || !crouch || (!isTrue && !StringUtil::EqualsIgnoreCase(fields[5], "False")))
    return std::nullopt;
  // The team must match exactly in case, unlike the running flag, and any other name rejects the
  // whole text.
  if (fields[3] != "Red" && fields[3] != "Blue") return std::nullopt;
  state.position = *position;
  state.yaw = *yaw;
  state.aim = *aim;
  state.team = fields[3];
  state.vehicleId = *vehicleId;
  state.seat = *seat;
  state.running = isTrue;
  // A stance outside the range is pulled in rather than refused, so 5 is read as 2.
  state.crouch = std::clamp(*crouch, 0, 2);
  return state;
}

bool NpcRules::SyncChanged(Vector3 position, float yaw, Vector3 sentPosition, float sentYaw) {
  return (position - sentPosition).sqrMagnitude() > SEND_DISTANCE_SQR || std::fabs(sentYaw - yaw) > SEND_TURN;
}

float NpcRules::SyncInterval(bool seated, std::optional<int> syncRate) {
  if (seated) return SEATED_SYNC_INTERVAL;
  const int rate = syncRate.value_or(NO_MATCH_SYNC_RATE);
  // A rate of 4 gives 0.25 s; a rate of 0 or less would divide by zero or give a negative wait, so
  // it falls back to one second.
  return rate > 0 ? 1.f / static_cast<float>(rate) : SEATED_SYNC_INTERVAL;
}

std::string NpcRules::WriteShot(Vector3 direction) {
  std::string out;
  AppendRounded(out, direction.x, 2);
  out += ',';
  AppendRounded(out, direction.y, 2);
  out += ',';
  AppendRounded(out, direction.z, 2);
  return out;
}

std::optional<Vector3> NpcRules::ReadShot(std::string_view text) { return ReadVector(text); }

std::string NpcRules::WriteGrenade(const GrenadeThrow& throwing) {
  // ReadGrenade finds the values by line position, so this order is the format. A line break
  // inside the key would add a line and make the reader refuse the text.
  return throwing.key + "\n" + OneDecimal(throwing.position) + "\n" + OneDecimal(throwing.eulerAngles) + "\n" +
         OneDecimal(throwing.velocity) + "\n" + OneDecimal(throwing.torque);
}

std::optional<NpcRules::GrenadeThrow> NpcRules::ReadGrenade(std::string_view text) {
  const std::vector<std::string> lines = StringUtil::Split(text, '\n');
  if (lines.size() != 5) return std::nullopt;
  std::array<Vector3, 4> vectors;
  for (size_t i = 0; i < vectors.size(); ++i) {
    const auto v = ReadVector(lines[i + 1]);
    if (!v) return std::nullopt;
    vectors[i] = *v;
  }
  return GrenadeThrow{lines[0], vectors[0], vectors[1], vectors[2], vectors[3]};
}

float NpcRules::GrenadeStrength(float pitch) {
  // The order of the tests settles the edges: exactly 10 gives 3 here, 9 and 355 fall to the next
  // test and give 5, and 61 up to 350 gives 8.
  if (pitch >= 10.f && pitch <= 60.f) return 3.f;
  if (pitch <= 10.f || pitch > 350.f) return 5.f;
  return 8.f;
}

int NpcRules::DrawWeapon(int weaponCount, RandomSource& random) {
  int index = random.Range(0, weaponCount);
  const auto model = static_cast<WeaponModel>(index);
  // The coin is tossed only for these two models, and there is one redraw at most, which may land
  // on them again. With 20 weapons and even draws, the chance of each falls from 5% to 2.75%.
  if ((model == WeaponModel::M1915 || model == WeaponModel::MG42) && random.RangeInclusive(0, 1) == 1)
    index = random.Range(0, weaponCount);
  const auto drawn = static_cast<WeaponModel>(index);
  // Done after the redraw, so that a mounted gun drawn the second time is replaced too.
  if (drawn == WeaponModel::MG34 || drawn == WeaponModel::M2Browning) index = static_cast<int>(WeaponModel::M1Garand);
  return index;
}

const NpcRules::Difficulty& NpcRules::DifficultyRow(int difficulty) {
  // Columns follow the field order of Difficulty. Each grenadeHit has to stay below its
  // grenadeRoll, or the draw could never give it; the chances here run from 1 in 200 to 1 in 10.
  static const std::array<Difficulty, 4> rows = {{
      {30, 60, 200, 150, 1.f, 3.f, 0.10f},
      {50, 100, 50, 35, 0.5f, 2.f, 0.05f},
      {100, 200, 25, 15, 0.5f, 1.f, 0.03f},
      {200, 300, 10, 7, 0.01f, 0.5f, 0.01f},
  }};
  return rows[difficulty >= 0 && difficulty < 4 ? difficulty : 3];
}

int NpcRules::FarShotFactor(size_t bots) {
  const int m = static_cast<int>(bots % 10);
  return m <= 1 ? 1 : m;
}

float NpcRules::ShotCountdown(float delay, float shotsPerSecond) {
  const float shot = ShotInterval(shotsPerSecond);
  // At 10 shots a second a delay of 0.05 s is raised to 0.1 s, while a delay of 12 s is cut to 10
  // s.
  return delay < shot ? shot : std::min(delay, LONGEST_SHOT_COUNTDOWN);
}

float NpcRules::SeatedCadence(int difficulty, RandomSource& random) {
  // The lower bound keeps a difficulty of 0 from dividing by zero; difficulty 4 gives pauses of
  // 0.125 to 0.5 s.
  return random.Range(0.5f, 2.f) / static_cast<float>(std::clamp(difficulty, 1, 10));
}

float NpcRules::StanceSpeedCap(int crouch) {
  if (crouch == 2) return 1.5f;
  if (crouch == 1) return 3.f;
  return 8.f;
}

NpcRules::Stance NpcRules::EngageStance(Stance current, float distToEnemy, float shootRange, RandomSource& random) {
  const float half = shootRange / 2.f;
  if (distToEnemy < half && current.crouchTimer < 0.f) {
    current.crouch = random.RangeInclusive(0, 2);
    current.crouchTimer = random.Range(5.f, 30.f);
  } else if (distToEnemy > half) {
    // The timer is left alone, so a bot that comes close again keeps standing until it runs out.
    // Counting it down is the caller's job.
    current.crouch = 0;
  }
  return current;
}

float NpcRules::StuckOnFoot(float stuckTimer, float speedSqr, bool alive, float step, RandomSource& random) {
  if (speedSqr < 1.f && alive) {
    stuckTimer += step;
    // A negative timer marks the escape. From -4 it climbs back by one step a call, whether the
    // bot is slow or not, and has to pass 2 again before the next escape.
    if (stuckTimer > 2.f) stuckTimer = -static_cast<float>(random.RangeInclusive(3, 6));
    return stuckTimer;
  }
  return Mathf::MoveTowards(stuckTimer, 0.f, step);
}

float NpcRules::StuckSeated(float stuckTimer, bool stuckDriver, float step) {
  if (stuckDriver) {
    stuckTimer += step;
    return stuckTimer > 3.f ? -6.f : stuckTimer;
  }
  return Mathf::MoveTowards(stuckTimer, 0.f, step);
}

int NpcRules::ChooseTarget(Vector3 from, const std::vector<Candidate>& candidates, bool prefersVehicles, bool hasPath,
                           float shootRange) {
  auto nearest = [&](bool vehiclesOnly) {
    int best = -1;
    float bestSqr = 0.f;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (vehiclesOnly && !candidates[i].inVehicle) continue;
      const float sqr = (candidates[i].position - from).sqrMagnitude();
      // The first candidate is taken whatever its distance; after that the strict comparison keeps
      // the earlier of two equally near ones.
      if (best < 0 || sqr < bestSqr) {
        best = static_cast<int>(i);
        bestSqr = sqr;
      }
    }
    return best;
  };
  int chosen = prefersVehicles ? nearest(true) : -1;
  if (chosen < 0) chosen = nearest(false);
  if (chosen < 0 || !hasPath) return chosen;
  // Only the chosen candidate is tested against the range: if the nearest vehicle is too far, no
  // nearer soldier on foot is tried instead.
  return Vector3::Distance(candidates[chosen].position, from) < shootRange ? chosen : -1;
}
