/*
 * Copies the host's stored settings into the match state, bringing numbers that would break the
 * match back into range, and returns what the state has no field for.
 */
#include "match/MatchSettings.h"

#include "frontend/GameSettings.h"

MatchSettings MatchSettings::Read(MatchState& state, bool isDedicatedServer) {
  MatchSettings settings;
  state.waitTimer = isDedicatedServer ? static_cast<float>(GameSettings::WaitTime.Read()) : PhoneHostWaitTime;
  state.transformSyncRate = AtLeastOne(GameSettings::TrSyncRate.Read());
  state.OPTIMIZE_NETWORK = GameSettings::OptimizeNetwork.Read() == 1;
  state.MAX_TIME = AtLeastOne(GameSettings::TimeLimit.Read());
  // The limit is in minutes and the clock in seconds, so 15 gives 900. Reading the clamped limit
  // means a stored 0 still starts the clock at 60.
  state.currentTime = static_cast<float>(state.MAX_TIME) * 60.f;
  state.MAX_SCORE = AtLeastOne(GameSettings::MaxScore.Read());
  const int matchType = GameSettings::MatchType.Read();
  // Any other number leaves the state's match type as it was, so no value without a name gets in.
  if (matchType == 0 || matchType == 1) state.matchType = static_cast<MatchType>(matchType);
  settings.weatherOverride = GameSettings::WeatherOverride.Read();
  // Left empty when nothing is stored, so the caller can tell that from a code equal to the
  // default.
  if (GameSettings::AdminCode.Stored()) settings.adminCode = GameSettings::AdminCode.Read();
  state.allowVotekick = GameSettings::Votekick.Read() == 1;
  state.allowFlyCam = GameSettings::FlyCam.Read() == 1;
  state.mapDestruction = GameSettings::MapDestruction.Read() == 1;
  state.friendlyFire = GameSettings::FriendlyFire.Read() == 1;
  state.maxPing = AtLeastOne(GameSettings::MaxPing.Read());
  state.MAX_VEHICLE = GameSettings::MaxVehicle.Read();
  state.DAMAGE_FACTOR = NotNegative(GameSettings::DamageFactor.Read());
  settings.customMapName = GameSettings::MatchMap.Read();
  return settings;
}
