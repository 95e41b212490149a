// The match loop's frame step on every peer: the ticks, the clocks, the end of the match with
// the result, the experience total and the host's stop, and the team colours.
#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "frontend/GameSettings.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/MatchLoop.h"
#include "match/PlayersManager.h"
#include "match/ScoreBoard.h"
#include "match/ScoreUI.h"
#include "soldier/PlayerControl.h"
#include "world/Destructable.h"
#include "world/MapManager.h"

namespace {
// Switches the text's parent, so the whole panel comes and goes with it.
void SetResultPanel(const Text* resultText, bool shown) {
  if (!resultText) return;
  if (Transform* panel = resultText->transform().parent()) panel->gameObject().SetActive(shown);
}

void ShowDisplays(ScoreUI* banner, ScoreBoard* board, bool shown) {
  if (banner) banner->showScoreUI = shown;
  if (board) board->showScores = shown;
}

// Each call creates a new sound object. The bypass flags keep the map's reverb zones and effects
// from colouring the clip.
void PlayOnce(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  auto* source = Object::Create("winSound")->AddComponent<AudioSource>();
  source->bypassReverbZones = true;
  source->bypassEffects = true;
  source->clip = clip;
  source->Play();
}
}  // namespace

// Each tick timer restarts at its full interval without carrying over the overshoot, so a long
// frame gives one tick and not several. With an interval of 1 second, a frame of 3.5 seconds still
// ticks once.
void GameManager::Update() {
  if (Input::GetKeyDown(KeyCode::Escape)) TogglePauseMenu();
  fastUpdateTimer -= Time::deltaTime;
  if (fastUpdateTimer < 0.f) {
    fastUpdateTimer = MatchLoop::FAST_TICK;
    FastTick();
  }
  slowUpdateTimer -= Time::deltaTime;
  if (slowUpdateTimer < 0.f) {
    slowUpdateTimer = MatchLoop::SLOW_TICK;
    SlowTick();
  }
  syncUpdateTimer -= Time::deltaTime;
  if (syncUpdateTimer < 0.f) {
    syncUpdateTimer = MatchLoop::SYNC_TICK;
    if (isServer()) UpdateScores();
  }
  UpdateClocks();
  // Runs on below zero, so a finished cooldown is any value at or under zero, not exactly zero.
  switchClassCoolDown -= Time::deltaTime;
  VoteKickStep();
  PlayerControl* local = PlayerControl::Local;
  if (local) {
    Camera* own = local->GetLocalCamera();
    // The player's own camera counts only while it is active; otherwise the scene camera takes
    // over. Without a local player the last choice stands.
    activeCamera = own && own->isActiveAndEnabled() ? own : sceneCamera.get();
    // The deploy screen is the player's; a dedicated server's own player never sees it.
    if (!Application::isDedicatedServer()) LocalPlayerRespawn(*local);
  }
  MatchEndStep();
  if (local) {
    UpdateTeamColors(*local);
    MoveScoreFeed();
  }
  LocalViewEffects();
}

// Destructables are listed by Ref, so one that no longer exists is skipped without being taken off
// the list.
void GameManager::FastTick() {
  const MapManager* map = MapManager::Instance;
  if (!map) return;
  for (const Ref<Destructable>& listed : map->destructables)
    if (Destructable* breakable = listed.get()) breakable->SlowUpdate();
}

void GameManager::SlowTick() {
  // Adds the nominal tick and not the time measured, so the play time is approximate.
  playedLongEnough += MatchLoop::SLOW_TICK;
  if (playedLongEnough > MatchLoop::PLAYED_ENOUGH_TIME) {
    playedLongEnough = MatchLoop::PLAYED_ENOUGH_RESET;
    GameSettings::PlayedEnough.Write(1);
    Log::Info("[GameManager] Played long enough to show ad.");
    // A charge is spent only if enough players are present when the play time is reached.
    if (PlayersManager::players.size() >= MatchLoop::PLAYERS_TO_SPEND_CHARGE)
      GameUtility::SetPlayChargeBolt(GameUtility::PlayChargeBolt() - 1);
  }
  if (const ScoreUI* banner = scoreUI.get())
    if (Text* clock = banner->_timer.get()) clock->text = MatchLoop::ClockText(waitTimer, currentTime);
  CheckPotentialCharge();
  const PlayerControl* local = PlayerControl::Local;
  const MapManager* map = MapManager::Instance;
  // Worked out only on this tick, so it can lag the player's position by one interval. Without a
  // player or a map it is false.
  outOfArea_ = local && map && MatchLoop::IsOutOfArea(map->playgroundBounds, local->transform().position());
}

void GameManager::UpdateClocks() {
  // Both clocks wait for SetupGame. The exact test for zero below works because MoveTowards stops
  // on its target: 0.01 seconds left and a frame of 0.016 give 0. The match clock then starts on
  // the next frame.
  if (!setupMatch) return;
  // The match clock runs only once the waiting time is over.
  if (waitTimer == 0.f)
    currentTime = Mathf::MoveTowards(currentTime, 0.f, Time::deltaTime);
  else
    waitTimer = Mathf::MoveTowards(waitTimer, 0.f, Time::deltaTime);
}

// Has two phases: until the match is over it only checks for the end, and from the frame after
// ShowResult it counts up the experience and runs the restart timer. The result needs a local
// player, whose team decides its text.
void GameManager::MatchEndStep() {
  if (!showResult) {
    if (PlayerControl* local = PlayerControl::Local; local && MatchLoop::IsOver(*this)) ShowResult(*local);
    return;
  }
  // Hides the displays every frame. Once the result time has passed, the end of this same call
  // shows them again, so the order of the two must stay.
  ShowDisplays(scoreUI.get(), scoreBoard.get(), false);
  if (overallScore >= 1) {
    const float target = static_cast<float>(overallScore);
    // Climbs by half the total each second, so counting up from 0 takes two seconds for any total:
    // 300 rises by 150 a second. It uses unscaled time, while the restart timer follows the game's
    // time scale.
    smoothOverallScore = Mathf::MoveTowards(smoothOverallScore, target, target * 0.5f * Time::unscaledDeltaTime);
    if (Text* score = resultScore.get())
      score->text = MatchLoop::ExperienceText(smoothOverallScore, currentScore, aprilFools_);
  }
  restartTimer += Time::deltaTime;
  // Stopping the host ends the match for every peer and takes each back to the menu.
  if (isServer() && restartTimer > MatchLoop::RESTART_TIME) DisconnectPlayer();
  if (restartTimer > MatchLoop::RESULT_TIME) {
    SetResultPanel(resultText.get(), false);
    ShowDisplays(scoreUI.get(), scoreBoard.get(), true);
  }
}

void GameManager::ShowResult(PlayerControl& local) {
  // Set first, so MatchEndStep does not come here again and the experience is added just once.
  showResult = true;
  SetResultPanel(resultText.get(), true);
  Text* result = resultText.get();
  if (const std::optional<std::string> text = MatchLoop::ResultText(local.team, blueScore, redScore); text && result)
    result->text = *text;
  aprilFools_ = MatchLoop::IsAprilFoolsToday();
  if (aprilFools_) {
    // Victory is read from the panel's text, so the text must be set before this.
    const bool victory = result && StringUtil::Contains(result->text, "Victory");
    PlayOnce(victory ? aprilFoolsWinClip : aprilFoolsLoseClip);
  }
  // Keeps the total from before the match, which the count-up needs as its base. With 120 stored
  // and 30 earned, 150 is written while currentScore stays 120.
  currentScore = GameSettings::MyXP.Read();
  const int total = currentScore + overallScore;
  GameSettings::MyXP.Write(total);
  Log::Info("[GameManager] " + NumberText::Int(currentScore) + " + " + NumberText::Int(overallScore) +
            " new xp added, total score: " + NumberText::Int(total));
}

void GameManager::UpdateTeamColors(const PlayerControl& local) {
  // The local player's own team is always shown in the default blue.
  const bool red = local.team == "Red";
  // The names follow the teams and not the hues: for a Red player redColor holds the default blue.
  // Any other team, the lobby included, gets the defaults.
  blueColor = red ? defaultRedColor : defaultBlueColor;
  redColor = red ? defaultBlueColor : defaultRedColor;
}

