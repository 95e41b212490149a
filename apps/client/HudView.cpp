#include "apps/client/HudView.h"

#include <optional>
#include <string>

#include "content/Autoplay.h"
#include "apps/client/ViewStaging.h"
#include "content/GameLaunch.h"
#include "frontend/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "match/FeedRules.h"
#include "match/GameManager.h"
#include "match/Minimap.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerHUD.h"
#include "soldier/PlayerControl.h"

namespace {
thread_local bool shown = false;

constexpr float ENEMY_AHEAD = 14.f;
constexpr float ENEMY_ASIDE = 3.f;
// Behind the player, far enough to be pinned to the minimap's ring.
constexpr float FAR_ENEMY = 160.f;
// A network id no connection of this run gets.
constexpr uint32_t FIRST_STAGED_ID = 9000;

// An enemy soldier of `team` standing at `at`, registered as players are, so that the feeds
// name it and the minimap marks it.
PlayerControl* StandEnemy(const std::string& name, const std::string& team, Vector3 at, Quaternion facing,
                          uint32_t id) {
  Object* object = Object::Instantiate("Player", at, facing);
  auto* enemy = object->GetComponent<PlayerControl>();
  enemy->SetupPlayer();
  object->name = PlayersManager::KeyOf(id);
  enemy->_playerID = name;
  enemy->team = team;
  enemy->ready = true;
  // Seen through the look ray a moment ago.
  enemy->exposeTimer = 30.f;
  PlayersManager::RegisterPlayer(std::to_string(id), enemy);
  if (GameManager* match = GameManager::Instance)
    if (Minimap* minimap = match->minimap.get()) minimap->RegisterOnMap(object->transform());
  return enemy;
}

// Lives across the scene loads of the launch; once the HUD shows everything it holds the
// score feed still for the picture.
class HudDirector : public Component {
 public:
  void Start() override { StartRoutine(Stage()); }

 private:
  static bool Deployed() {
    const PlayerControl* local = PlayerControl::Local;
    const PlayerHUD* hud = local ? local->GetPlayerHud() : nullptr;
    return local && local->ready && hud && hud->BlackScreen() == 0.f;
  }

  Routine Stage() {
    co_await WaitUntil([] { return Deployed(); });
    PlayerControl& local = *PlayerControl::Local;
    const Transform& me = local.transform();
    const Vector3 ahead = me.position() + me.forward() * ENEMY_AHEAD + me.right() * ENEMY_ASIDE;
    const Quaternion facingMe = Quaternion::LookRotation(-me.forward());
    // The side the player did not join, whichever that was.
    const std::string enemies = local.team == "Red" ? "Blue" : "Red";
    StandEnemy("Fritz", enemies, GroundUnder(ahead).value_or(ahead), facingMe, FIRST_STAGED_ID);
    const Vector3 far = me.position() - me.forward() * FAR_ENEMY;
    StandEnemy("Hans", enemies, GroundUnder(far).value_or(far), facingMe, FIRST_STAGED_ID + 1);

    if (InputField* chat = local.GetPlayerHud()->chatInput.get()) chat->onEndEdit.Invoke("Push on to the church!");
    // The line comes back from the host into the chat feed.
    co_await WaitUntil([] { return GameManager::Instance->killFeedParent->childCount() > 0; });
    GameManager& match = *GameManager::Instance;
    match.CreateFeed(local.name(), PlayersManager::KeyOf(FIRST_STAGED_ID + 1), DamageType::bullet,
                     static_cast<int>(WeaponModel::Kar98k), true);
    holding_ = true;
    match.AddScoreFeedHistory("Hans", "KILL", 50);
    match.AddScoreFeedHistory("Hans", "HEADSHOT", 25);
  }

  // The score feed fades and slides in real time, and on a busy machine one slow frame may
  // fade the whole panel out or spend a line before the picture is taken. Every frame after
  // the feed's own step puts the panel and each line that has its text where and as they
  // show at rest; the picture waits for the first such frame after both lines were taken.
  void LateUpdate() override {
    if (!holding_) return;
    GameManager* match = GameManager::Instance;
    CanvasGroup* panel = match ? match->scoreFeed.get() : nullptr;
    if (!panel) return;
    match->scoreFeedTimer = FeedRules::SCORE_FEED_TIME;
    panel->gameObject().SetActive(true);
    panel->interactable = true;
    panel->alpha = 1.f;
    for (GameManager::ScoreFeedTextPool& line : match->scoreFeedTextPool) {
      Text* text = line.scoreText.get();
      if (!text || text->text.empty()) continue;
      line.scoreTimer = FeedRules::SCORE_FEED_TIME;
      text->color.a = 1.f;
      text->transform().SetLocalPosition({0.f, FeedRules::ScoreLineHeight(line.scoreOrder), 0.f});
    }
    if (shown || !match->scoreFeedHistory.empty()) return;
    Log::Info("[hedgerow] the HUD shows its feeds");
    shown = true;
  }

  bool holding_ = false;
};
}  // namespace

bool HudView::Shown() { return shown; }

void HudView::Start() {
  shown = false;
  Autoplay::Begin({.standStill = true});
  Object* director = Object::Create("HudView");
  Object::DontDestroyOnLoad(director);
  director->AddComponent<HudDirector>();
  // The picture is staged: bots would walk into it, and might shoot the player before it is taken.
  GameSettings::MaxNpc.Write(0);
  GameLaunch{std::nullopt, std::string("Durareze")}.Start();
}
