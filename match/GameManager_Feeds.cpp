// The feeds of the local player's view: kill lines, chat lines and score entries.
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/NumberText.h"
#include "match/GameManager.h"
#include "soldier/PlayerControl.h"

void GameManager::AddFeedLine(FeedLine line) {
  const float now = Time::time;
  std::erase_if(killFeed, [now](const FeedLine& shown) {
    return now - shown.madeAt >= (shown.chat.empty() ? KILL_LINE_LIFE : CHAT_LINE_LIFE);
  });
  line.madeAt = now;
  killFeed.insert(killFeed.begin(), std::move(line));
}

void GameManager::CreateFeed(std::string_view murderer, std::string_view target, DamageType damageType, int weaponId,
                             bool headshot) {
  if (!PlayerControl::Local) return;
  FeedLine line;
  line.murderer = std::string(murderer);
  line.target = std::string(target);
  line.damageType = damageType;
  line.weaponId = weaponId;
  line.headshot = headshot;
  AddFeedLine(std::move(line));
}

void GameManager::CreateChat(const PlayerControl* sender, std::string_view text) {
  if (text.empty()) return;
  FeedLine line;
  line.chat = std::string(text);
  if (sender) line.sender = sender->name();
  AddFeedLine(std::move(line));
}

void GameManager::AddScoreFeedHistory(std::string_view name, std::string_view id, int score) {
  std::string entry(name);
  std::erase(entry, '~');
  scoreFeedHistory.push_back(entry + "~" + std::string(id) + "~" + NumberText::Int(score));
}
