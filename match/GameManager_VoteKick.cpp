// The vote kick: opened on every peer by the host's call, counted from the chat, and decided
// by the host when its time is up.
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/MatchLoop.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"

namespace {
// The label is the Text on the button's first child; a missing button, child or Text is passed
// over.
void SetButtonLabel(const Button* button, const std::string& label) {
  if (!button || button->transform().childCount() == 0) return;
  if (auto* text = button->transform().GetChild(0)->gameObject().GetComponent<Text>()) text->text = label;
}
}  // namespace

void GameManager::RpcVoteKick(uint32_t target, uint32_t initiator) {
  const PlayerControl* by = PlayersManager::GetPlayerById(initiator);
  // A missing initiator only changes the name shown, while a missing target below stops the vote
  // from opening.
  voteKickBy = by ? by->_playerID : "Unknown";
  const PlayerControl* who = PlayersManager::GetPlayerById(target);
  if (!who) return;
  voteKickTarget = target;
  voteKickTimer = MatchLoop::VOTE_TIME;
  votedYes = votedNo = 0;
  // CountVoteAnswer refuses anyone already marked, so marks from an earlier vote have to be
  // cleared.
  for (PlayerControl* player : PlayersManager::players.Values()) player->voted = false;
  if (Object* panel = voteKickPanel.get()) panel->SetActive(true);
  if (Text* label = voteKickWho.get()) label->text = "Kick " + who->_playerID + "?";
}

// True only when the text was counted as a vote. Text that is no answer leaves the sender
// unmarked, so they can still vote afterwards.
bool GameManager::CountVoteAnswer(PlayerControl& sender, std::string_view text) {
  if (voteKickTimer <= 0.f || sender.voted) return false;
  const std::optional<bool> answer = MatchLoop::ReadVoteAnswer(text);
  if (!answer) return false;
  ++(*answer ? votedYes : votedNo);
  sender.voted = true;
  return true;
}

void GameManager::VoteKickStep() {
  voteKickTimer = Mathf::MoveTowards(voteKickTimer, 0.f, Time::unscaledDeltaTime);
  // MoveTowards stops exactly on 0, which makes this comparison reliable. The timer uses unscaled
  // time, so a pause does not hold up the vote.
  if (voteKickTimer != 0.f) {
    if (Text* title = voteKickTitle.get()) title->text = MatchLoop::VoteTitle(voteKickBy, voteKickTimer);
    SetButtonLabel(voteKickYes.get(), MatchLoop::VoteYesLabel(votedYes));
    SetButtonLabel(voteKickNo.get(), MatchLoop::VoteNoLabel(votedNo));
    return;
  }
  Object* panel = voteKickPanel.get();
  // The open panel marks a vote still to be decided; EndVoteKick closes it, so the decision is
  // made once and idle frames do nothing.
  if (panel && panel->activeSelf()) EndVoteKick();
}

void GameManager::EndVoteKick() {
  if (isServer() && MatchLoop::VoteKicks(votedYes, votedNo)) {
    // Looked up again by id because the player may have left during the vote. The host's own
    // player is never kicked.
    PlayerControl* target = PlayersManager::GetPlayerById(voteKickTarget);
    const PlayerControl* local = PlayerControl::Local;
    if (target && local && target != local) {
      target->KickWithPanel("You've been kicked!", "Reason: players vote.", MatchLoop::VOTE_KICK_DELAY);
      Log::Info("[GameManager] votekicked: " + target->_playerID);
    }
  }
  if (Object* panel = voteKickPanel.get()) panel->SetActive(false);
}
