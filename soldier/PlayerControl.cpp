#include "soldier/PlayerControl.h"

#include "engine/core/StringUtil.h"
#include "frontend/GameSettings.h"

void PlayerControl::SetupPlayer() {
  if (setUp_) return;
  setUp_ = true;
  imServer_ = isServer();
  deviceID = "null";
  if (isOwned() && GameSettings::Username.Stored()) _playerID = StringUtil::Utf8Truncate(GameSettings::Username.Read(), 12);
}
