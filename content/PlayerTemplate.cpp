#include "content/PlayerTemplate.h"

#include <mutex>

#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/net/NetworkIdentity.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerSetup.h"

namespace {
Object* MakePlayer() {
  Object* player = Object::Create("Player");
  player->tag = "Player";
  player->AddComponent<NetworkIdentity>();
  auto* hub = player->AddComponent<PlayerControl>();
  player->AddComponent<PlayerSetup>()->player = hub;
  return player;
}
}  // namespace

void RegisterPlayerTemplate() {
  static std::once_flag once;
  std::call_once(once, [] { Templates::Register("Player", MakePlayer); });
}
