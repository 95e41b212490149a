/*
 * Turns a vehicle's state and a gun's aim point into short text and back. Write and Read share one
 * field order (position, rotation, velocity, thrust, steer), so a change on one side needs the
 * same change on the other. Reading is all or nothing.
 */
#include "bots_vehicles/VehicleSyncText.h"

#include <vector>

#include "engine/core/NumberText.h"
#include "engine/core/StringUtil.h"
#include "match/GameUtility.h"

namespace {
constexpr int POSITION_DECIMALS = 2;
constexpr int STATE_DECIMALS = 1;
// Must equal the number of parts that Write joins with '*'.
constexpr size_t FIELDS = 5;

void AppendVector(std::string& out, const Vector3& v, int decimals) {
  out += NumberText::Rounded(v.x, decimals);
  out += ',';
  out += NumberText::Rounded(v.y, decimals);
  out += ',';
  out += NumberText::Rounded(v.z, decimals);
}

// Exactly three numbers; the vector text's reader takes blanks around each.
std::optional<Vector3> ReadVector(std::string_view field) {
  // Counting first turns away "1,2" and "1,2,3,4" before the vector parser sees them.
  if (StringUtil::Split(field, ',').size() != 3) return std::nullopt;
  return GameUtility::GetStringVector(field);
}
}  // namespace

void VehicleSyncText::Write(const VehicleSyncState& state, std::string& out) {
  // Without this a reused buffer would keep the previous state in front of the new one.
  out.clear();
  AppendVector(out, state.position, POSITION_DECIMALS);
  out += '*';
  AppendVector(out, state.rotation, STATE_DECIMALS);
  out += '*';
  AppendVector(out, state.velocity, STATE_DECIMALS);
  out += '*';
  out += NumberText::Rounded(state.thrust, STATE_DECIMALS);
  out += '*';
  out += NumberText::Rounded(state.steer, STATE_DECIMALS);
}

std::string VehicleSyncText::Write(const VehicleSyncState& state) {
  std::string out;
  Write(state, out);
  return out;
}

std::optional<VehicleSyncState> VehicleSyncText::Read(std::string_view text) {
  const std::vector<std::string> fields = StringUtil::Split(text, '*');
  // Has to come before the indexing below, which relies on five entries.
  if (fields.size() != FIELDS) return std::nullopt;
  const std::optional<Vector3> position = ReadVector(fields[0]);
  const std::optional<Vector3> rotation = ReadVector(fields[1]);
  const std::optional<Vector3> velocity = ReadVector(fields[2]);
  const std::optional<float> thrust = NumberText::ParseFloat(fields[3]);
  const std::optional<float> steer = NumberText::ParseFloat(fields[4]);
  if (!position || !rotation || !velocity || !thrust || !steer) return std::nullopt;
  return VehicleSyncState{*position, *rotation, *velocity, *thrust, *steer};
}

std::string VehicleSyncText::WriteAim(const Vector3& aim) { return GameUtility::GetVectorString(aim, 1); }

std::optional<Vector3> VehicleSyncText::ReadAim(std::string_view text) { return ReadVector(text); }
