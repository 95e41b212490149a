// A dead player's corpse: its own device asks for it, the host checks and relays the
// request, and every copy lays the corpse down and, but on the owner's, parks the body.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "match/CorpseManager.h"
#include "match/GameUtility.h"
#include "soldier/PlayerControl.h"
#include "soldier/PlayerServerUtility.h"

namespace {
// A body still falling this fast on a copy leaves no corpse there.
constexpr float STILL_SPEED = 0.1f;
}  // namespace

void PlayerServerUtility::CmdCreateCorpse(const std::string& _pos) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  if (!player->networkRate.Count()) {
    Log::Warning("[Server][PlServerUtility][" + name() + "] too many corpse calls [" +
                 std::to_string(player->networkRate.count()) + "], ignored.");
    return;
  }
  // Beats do not reset this window, so no sender outpaces one corpse a life for long.
  const RateWindow::Verdict verdict = corpseRequests_.Count(Time::realtimeAsDouble);
  if (verdict == RateWindow::Verdict::dropFirst)
    Log::Warning("[Server][PlServerUtility][" + name() + "] asks for corpses faster than it dies; the rest are ignored.");
  if (verdict != RateWindow::Verdict::accept) return;
  const std::optional<Vector3> at = GameUtility::GetStringVector(_pos);
  if (!player->dead || player->ready || !at) {
    Log::Warning("[Server][PlServerUtility][" + name() + "] corpse refused: " +
                 (at ? std::string("the player is not dead.") : std::string("no position.")));
    return;
  }
  SendRpc(&PlayerServerUtility::RpcCreateCorpse, GameUtility::GetVectorString(*at, 1));
}

void PlayerServerUtility::RpcCreateCorpse(const std::string& _pos) {
  PlayerControl* player = playerControl.get();
  if (!player) return;
  CorpseManager* corpses = CorpseManager::Instance;
  if (StringUtil::Contains(_pos, ",") && std::abs(player->myRigidVel.y) < STILL_SPEED && corpses)
    if (const std::optional<Vector3> at = GameUtility::GetStringVector(_pos))
      corpses->AddCorpse(*at, CorpseManager::CorpseRotation(Random::Source()));
  // The owner's own death sequence parks its body.
  if (isOwned()) return;
  if (Rigidbody* body = player->myRigid.get(); body && !body->isKinematic()) body->SetIsKinematic(true);
  player->PlaceAt(PlayerControl::PARKING);
}
