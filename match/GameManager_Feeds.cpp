// The feeds of the local player's view: kill and chat lines, the score feed with its queue
// and its four pooled lines, the subtitle, and the dropped weapons.
#include <algorithm>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/FeedRules.h"
#include "match/GameLibrary.h"
#include "match/GameManager.h"
#include "match/KillFeedObject.h"
#include "match/MatchLoop.h"
#include "match/PlayersManager.h"
#include "soldier/PlayerControl.h"
#include "soldier/Weapon.h"

namespace {
// Shows short-lived lines about the fight and keeps the local player's running points. Kill and
// chat lines are template copies put at the top of one list and destroyed after a fixed life.
// Score entries take a longer path: they join scoreFeedHistory, MoveScoreFeed starts
// QueueScoreFeed whenever none is running, and that routine moves one entry into a pooled line and
// its points into localScore. When the panel's time runs out, those points pass to overallScore.
// SetupScoreFeed has to fill the pool before entries can appear as lines.
constexpr std::string_view ALIGN_LEFT = "align=left";

// The icon of a kill's weapon or blast; none keeps the line's own. A model number outside
// the library's lists names no icon.
std::shared_ptr<Sprite> FeedIcon(const GameLibrary& library, DamageType type, int weaponId) {
  const auto at = [](const GameLibrary::Icons& icons, int index) -> std::shared_ptr<Sprite> {
    return index >= 0 && static_cast<size_t>(index) < icons.size() ? icons[index] : nullptr;
  };
  switch (type) {
    case DamageType::bullet: return at(library.weaponVector, weaponId);
    case DamageType::grenade: return at(library.otherVectors, 0);
    case DamageType::launcher: return at(library.gadgetVector, weaponId);
    case DamageType::shell: return at(library.otherVectors, 1);
    default: return nullptr;
  }
}

void SetAlpha(Graphic& graphic, float alpha) { graphic.color.a = alpha; }
}  // namespace

// A registered soldier shows its name (a bot "BOT") in the own-team or the enemy colour; an
// unregistered key shows as it is.
void GameManager::ShowFeedName(Text* label, std::string_view key, std::string_view localTeam) const {
  if (!label) return;
  label->text = std::string(key);
  // Stays empty when no registered soldier matches the key, and the label then keeps the colour it
  // has.
  std::optional<std::string> team;
  if (StringUtil::Contains(key, PlayersManager::PLAYER_ID_PREFIX)) {
    if (const PlayerControl* player = PlayersManager::GetPlayer(key)) {
      label->text = player->_playerID;
      team = player->team;
    }
  } else if (StringUtil::Contains(key, NpcManager::NPC_ID_PREFIX)) {
    if (const NpcControl* bot = NpcManager::GetNpc(key)) {
      label->text = "BOT";
      team = bot->team;
    }
  }
  if (team) label->color = *team == localTeam ? FeedRules::OwnTeamFeedColor(defaultBlueColor) : defaultRedColor;
}

void GameManager::CreateFeed(std::string_view murderer, std::string_view target, DamageType damageType, int weaponId,
                             bool headshot) {
  const PlayerControl* local = PlayerControl::Local;
  if (!local || !killFeedObj.valid()) return;
  Object* line = Object::Instantiate(killFeedObj.name, killFeedParent.get());
  if (!line) return;
  line->transform().SetLocalScale(Vector3::one);
  line->transform().SetAsFirstSibling();
  // Scheduled before the component is looked up, so a line that lacks its KillFeedObject still
  // disappears.
  Object::Destroy(line, FeedRules::KILL_LINE_LIFE);
  auto* feed = line->GetComponent<KillFeedObject>();
  if (!feed) return;
  ShowFeedName(feed->_murderer.get(), murderer, local->team);
  ShowFeedName(feed->_target.get(), target, local->team);
  if (Image* icon = feed->_gunImg.get(); icon && GameLibrary::Instance)
    if (std::shared_ptr<Sprite> sprite = FeedIcon(*GameLibrary::Instance, damageType, weaponId)) icon->sprite = sprite;
  if (Image* mark = feed->_headshot.get()) mark->gameObject().SetActive(headshot);
}

void GameManager::CreateChat(const PlayerControl* sender, std::string_view text) {
  if (text.empty() || !chatFeedObj.valid()) return;
  Object* line = Object::Instantiate(chatFeedObj.name, killFeedParent.get());
  if (!line) return;
  line->transform().SetLocalScale(Vector3::one);
  line->transform().SetAsFirstSibling();
  Object::Destroy(line, FeedRules::CHAT_LINE_LIFE);
  auto* feed = line->GetComponent<KillFeedObject>();
  Text* chat = feed ? feed->_chat.get() : nullptr;
  if (!chat) return;
  chat->text = std::string(text);
  if (const PlayerControl* local = PlayerControl::Local; sender && local) {
    // The colour depends on the viewer: to a local player of team "Red", a "Red" sender shows in
    // defaultBlueColor and a "Blue" one in defaultRedColor. Without a sender or a local player the
    // text stays plain.
    const Color team = sender->team == local->team ? defaultBlueColor : defaultRedColor;
    chat->text = FeedRules::ColoredChat(text, FeedRules::HexRGB(team));
  }
}

void GameManager::AddScoreFeedHistory(std::string_view name, std::string_view id, int score) {
  scoreFeedHistory.push_back(FeedRules::ScoreEntry(name, id, score));
  // The title changes at once, while the points wait for their turn in the queue.
  if (Text* title = scoreFeedName.get()) {
    if (id == "KILL") title->text = std::string(name);
    if (id == "VEHICLE DESTROY") title->text = "VEHICLE DESTROYED +" + NumberText::Int(score);
  }
}

void GameManager::SetupScoreFeed() {
  CanvasGroup* panel = scoreFeed.get();
  // Cleared before the panel is checked, so a set-up that stops early leaves no lines or entries
  // from an earlier panel.
  scoreFeedHistory.clear();
  scoreFeedTextPool.clear();
  if (!panel || panel->transform().childCount() < 3) return;
  Transform& in = panel->transform();
  scoreFeedName = in.GetChild(0)->gameObject().GetComponent<Text>();
  scoreFeedScore = in.GetChild(1)->gameObject().GetComponent<Text>();
  scoreFeedTextReference = in.GetChild(2)->gameObject().GetComponent<Text>();
  if (Text* title = scoreFeedName.get()) title->text.clear();
  Text* first = scoreFeedTextReference.get();
  if (!first) return;
  std::vector<Text*> lines{first};
  const std::string& lineTemplate = first->gameObject().templateName;
  // Counts from 1 because the reference text is itself the first line. Without a template name it
  // stays the only one.
  for (int i = 1; i < FeedRules::SCORE_FEED_LINES && !lineTemplate.empty(); ++i)
    if (Object* copy = Object::Instantiate(lineTemplate, first->transform().parent()))
      if (auto* text = copy->GetComponent<Text>()) lines.push_back(text);
  // The falling orders stagger the pool: four lines start at 4, 3, 2, 1. Each new entry then
  // pushes exactly one older line out of the stack, and that line is the next to be reused.
  int order = FeedRules::SCORE_FEED_LINES;
  for (Text* text : lines) {
    text->transform().SetLocalScale(Vector3::one);
    text->transform().SetLocalPosition(Vector3::zero);
    scoreFeedTextPool.push_back({text, order--, 0.f});
  }
}

void GameManager::MoveScoreFeed() {
  CanvasGroup* panel = scoreFeed.get();
  if (!panel) return;
  const float dt = Time::unscaledDeltaTime;
  scoreFeedTimer -= dt;
  if (scoreFeedTimer > 0.f) {
    // Fades in at 3 per second, a third of a second from nothing to full; the fade out below runs
    // at 1 per second and takes a whole second.
    panel->alpha = Mathf::MoveTowards(panel->alpha, 1.f, 3.f * dt);
    // The interactable flag doubles as the record of whether the panel is open, so SetActive is
    // called on a change and not every frame.
    if (!panel->interactable) {
      panel->interactable = true;
      panel->gameObject().SetActive(true);
    }
    // The shown total climbs by 200 points a second, so a gain of 100 takes half a second to count
    // up.
    smoothLocalScore = Mathf::MoveTowards(smoothLocalScore, static_cast<float>(localScore), 200.f * dt);
    if (Text* total = scoreFeedScore.get())
      total->text = NumberText::Grouped(static_cast<int64_t>(Mathf::Round(smoothLocalScore)));
  } else {
    panel->alpha = Mathf::MoveTowards(panel->alpha, 0.f, dt);
    if (panel->alpha == 0.f && panel->interactable) {
      panel->interactable = false;
      panel->gameObject().SetActive(false);
    }
    // The points are banked once per showing: zeroing localScore keeps the following frames from
    // adding them again.
    if (localScore > 0) {
      overallScore += localScore;
      localScore = 0;
      smoothLocalScore = 0.f;
      if (Text* title = scoreFeedName.get()) title->text.clear();
    }
  }
  // Each frame covers this share of the remaining way, about 0.13 at 60 frames a second. The clamp
  // keeps a frame longer than an eighth of a second from overshooting the target.
  const float follow = Mathf::Clamp01(8.f * dt);
  for (ScoreFeedTextPool& line : scoreFeedTextPool) {
    Text* text = line.scoreText.get();
    if (!text) continue;
    text->SetEnabled(true);
    line.scoreTimer -= dt;
    const Vector3 target(0.f, FeedRules::ScoreLineHeight(line.scoreOrder), 0.f);
    text->transform().SetLocalPosition(Vector3::Lerp(text->transform().localPosition(), target, follow));
    // The remaining seconds serve directly as the alpha: with half a second left it is 0.5, so the
    // line fades during its last second.
    SetAlpha(*text, line.scoreTimer);
  }
  // The flag admits one routine at a time. Together with the check for an empty history it
  // guarantees the routine an entry to read at the front.
  if (!scoreFeedHistory.empty() && !scoreFeedInQueue) {
    scoreFeedInQueue = true;
    StartRoutine(QueueScoreFeed());
  }
}

// Shows the oldest waiting entry, then holds the queue for a pause before the next may start.
// Everything up to the wait belongs to one step, so the points, the line and the stack orders
// change together.
Routine GameManager::QueueScoreFeed() {
  // Each entry restarts the panel's time, so the panel stays open while entries keep coming.
  scoreFeedTimer = FeedRules::SCORE_FEED_TIME;
  const FeedRules::Entry entry = FeedRules::ReadScoreEntry(scoreFeedHistory.front());
  localScore += entry.score;
  const std::string score = NumberText::Int(entry.score);
  if (!scoreFeedTextPool.empty()) {
    // The cursor wraps at SCORE_FEED_LINES, but the pool may hold fewer lines if copies failed;
    // the modulo by its real size keeps the index in range.
    ScoreFeedTextPool& shown = scoreFeedTextPool[static_cast<size_t>(scoreFeedOrder) % scoreFeedTextPool.size()];
    if (Text* text = shown.scoreText.get()) {
      const std::span<const std::string_view> jokes = FeedRules::AprilFoolsLines();
      // On 1 April a random joke replaces the wording; the points are still appended and counted
      // as usual.
      const std::string_view line = MatchLoop::IsAprilFoolsToday()
                                        ? jokes[static_cast<size_t>(Random::Range(0, static_cast<int>(jokes.size())))]
                                        : FeedRules::ScoreLineText(entry.id);
      text->text = std::string(line) + score;
    }
    shown.scoreTimer = FeedRules::SCORE_FEED_TIME;
    // Zero for now: the loop below raises every line by one, which puts this one at 1, the top.
    shown.scoreOrder = 0;
  }
  // Removed before the wait, so that QueueWait gets the number of entries still to come.
  scoreFeedHistory.erase(scoreFeedHistory.begin());
  scoreFeedOrder = (scoreFeedOrder + 1) % FeedRules::SCORE_FEED_LINES;
  for (ScoreFeedTextPool& line : scoreFeedTextPool) {
    // With four lines at 4, 3, 2, 1, the first entry sets slot 0 to 0 and the loop gives 1, 0, 3,
    // 2. Slot 1 is now free, just where scoreFeedOrder points next.
    if (++line.scoreOrder >= FeedRules::SCORE_FEED_LINES) {
      line.scoreOrder = 0;
      line.scoreTimer = 0.f;
    }
  }
  co_await Wait(FeedRules::QueueWait(scoreFeedHistory.size()));
  scoreFeedInQueue = false;
}

void GameManager::AssignSubtitle(Text* control) { subtitle = control; }

std::string GameManager::Subtitle() const {
  const Text* label = subtitle.get();
  return label ? label->text : std::string();
}

void GameManager::Subtitle(std::string_view text) {
  Text* label = subtitle.get();
  if (!label) return;
  const bool left = StringUtil::Contains(text, ALIGN_LEFT);
  label->text = left ? StringUtil::Replace(text, ALIGN_LEFT, "") : std::string(text);
  // Set for both cases, so a left-aligned text does not leave its alignment to the next subtitle.
  label->alignment = left ? TextAnchor::LowerLeft : TextAnchor::LowerCenter;
}

void GameManager::AddDroppedWeapon(const Weapon& weapon, Vector3 velocity) {
  // New props are appended, so the front is the oldest. An empty front reference is not handled
  // here but falls to the sweep below, with all other props that are already gone.
  if (droppedWeapons.size() >= FeedRules::MAX_DROPPED_WEAPONS && droppedWeapons.front()) {
    Object::Destroy(&droppedWeapons.front()->gameObject());
    droppedWeapons.erase(droppedWeapons.begin());
  }
  std::erase_if(droppedWeapons, [](const Ref<Weapon>& dropped) {
    return !dropped || dropped->gameObject().destroyed();
  });
  const GameLibrary* library = GameLibrary::Instance;
  // A negative model number would become a huge index here, so the single upper bound check below
  // rejects it too.
  const auto model = static_cast<size_t>(weapon.model);
  if (!library || model >= library->weaponsProp.size()) return;
  const Transform& held = weapon.transform();
  Object* prop = Object::Instantiate(library->weaponsProp[model].name, held.position(), held.rotation());
  if (!prop) return;
  // Without an "Item" layer the prop keeps the layer of its template.
  if (const int item = LayerMask::NameToLayer("Item"); item >= 0) prop->layer = item;
  prop->tag = "Weapon";
  // The collider and the body are added here, with a box chosen by model, so the prop can fall and
  // come to rest.
  const FeedRules::Box box = FeedRules::DroppedWeaponBox(weapon.model);
  auto* collider = prop->AddComponent<BoxCollider>();
  collider->SetCenter(box.center);
  collider->SetSize(box.size);
  auto* body = prop->AddComponent<Rigidbody>();
  body->SetVelocity(velocity);
  // The random spin is mainly about the prop's right axis, with a much weaker turn about its
  // forward axis, so drops do not all tumble alike.
  body->AddTorque(prop->transform().right() * Random::Range(50.f, 100.f), ForceMode::Impulse);
  body->AddTorque(prop->transform().forward() * -Random::Range(0.f, 10.f), ForceMode::Impulse);
  prop->SetActive(true);
  // A prop without a Weapon component still falls, but it is not listed and so does not count
  // towards the limit.
  auto* dropped = prop->GetComponent<Weapon>();
  if (!dropped) return;
  // The rounds left in the held weapon go with the prop in place of its template's own counts.
  dropped->ammo = weapon.ammo;
  dropped->mag = weapon.mag;
  droppedWeapons.emplace_back(dropped);
}
