/*
 * Shows a pooled table: Start creates the rows once, hidden, and later refreshes reuse them.
 * Update recolours and fades the panel and, while it is open, calls RefreshScoreBoard on a
 * countdown. A refresh hides all rows, fills each column from its front out of the bot and player
 * registries, then sorts it and ranks the rows shown. Sorting reorders the cached columns
 * themselves, which is fine because a row is rewritten before it is shown again.
 */
#include "match/ScoreBoard.h"

#include <algorithm>
#include <string>

#include "bots_vehicles/NpcControl.h"
#include "bots_vehicles/NpcManager.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/PlayerListObject.h"
#include "match/PlayersManager.h"
#include "match/ScoreUI.h"
#include "soldier/PlayerControl.h"

namespace {
constexpr float FADE_SPEED = 5.f;
constexpr float REFRESH_TIME = 1.f;
constexpr float ROW_HEIGHT = 10.f;
const Color ROW_COLOR{1.f, 1.f, 1.f, 0.2f};
const Color LOCAL_ROW_COLOR{1.f, 0.5f, 0.f, 0.4f};
const Color CLEAR_ROW_COLOR{1.f, 1.f, 1.f, 0.f};
constexpr float SIDE_ALPHA = 0.2f;

void SetText(const Ref<Text>& label, std::string text) {
  if (Text* shown = label.get()) shown->text = std::move(text);
}

std::string RowName(uint32_t networkId, std::string_view name) {
  return "<size=6>[" + NumberText::Int(networkId) + "]</size>" + std::string(name);
}

// Fills the column's next row, while it has one.
void FillRow(std::vector<Ref<PlayerListObject>>& column, size_t& used, const std::string& name, int kills,
             const std::string& deaths, const std::string& latency, Color background) {
  // A full column drops further entries, so at most 50 soldiers of a team are shown.
  if (used >= column.size()) return;
  PlayerListObject* row = column[used++].get();
  if (!row) return;
  SetText(row->_name, name);
  SetText(row->_kills, NumberText::Int(kills));
  SetText(row->_deaths, deaths);
  SetText(row->_latency, latency);
  // Kept as a number because LayOut sorts by it.
  row->kills = kills;
  if (Image* image = row->_img.get()) image->color = background;
  if (Object* shown = row->_gameObject.get()) shown->SetActive(true);
}

void LayOut(std::vector<Ref<PlayerListObject>>& column) {
  // A stable sort keeps equal kills in fill order, bots before players. A missing row counts as 0
  // kills.
  std::stable_sort(column.begin(), column.end(), [](const Ref<PlayerListObject>& a, const Ref<PlayerListObject>& b) {
    return (a ? a->kills : 0) > (b ? b->kills : 0);
  });
  int rank = 0;
  for (const Ref<PlayerListObject>& listed : column) {
    PlayerListObject* row = listed.get();
    // Hidden rows still hold the kills of an earlier fill and can sort between shown ones;
    // skipping them before the rank is raised leaves no gaps.
    if (!row || !row->_gameObject || !row->_gameObject->activeSelf()) continue;
    ++rank;
    if (RectTransform* rect = row->_rect.get()) {
      rect->SetSizeDelta({0.f, ROW_HEIGHT});
      // Rank 1 lands at -20 and rank 2 at -30, which leaves space above the first row.
      rect->SetAnchoredPosition({0.f, -ROW_HEIGHT * static_cast<float>(rank) - ROW_HEIGHT});
    }
    SetText(row->_count, NumberText::Int(rank));
    // Even ranks are cleared to stripe the table, but the local player's row keeps its highlight.
    // FillRow sets the colour again at each refresh, so old stripes do not linger.
    if (Image* image = row->_img.get(); image && rank % 2 == 0 && image->color != LOCAL_ROW_COLOR)
      image->color = CLEAR_ROW_COLOR;
  }
}
}  // namespace

void ScoreBoard::Start() {
  cachedPlayersBlue.clear();
  cachedPlayersRed.clear();
  allPlayerLists.clear();
  // Without a valid prefab the columns stay empty, and FillRow then has nothing to fill.
  if (!playerList.valid()) return;
  for (int i = 0; i < 2 * ROWS_PER_TEAM; ++i) {
    // Rows 0 to 49 go to the blue column, 50 to 99 to the red one.
    const bool blue = i < ROWS_PER_TEAM;
    Object* row = Object::Instantiate(playerList.name, (blue ? blueTeamParent : redTeamParent).get());
    if (!row) return;
    row->transform().SetLocalScale(Vector3::one);
    row->SetActive(false);
    (blue ? cachedPlayersBlue : cachedPlayersRed).emplace_back(row->GetComponent<PlayerListObject>());
    allPlayerLists.emplace_back(row);
  }
}

void ScoreBoard::Update() {
  const GameManager* match = GameManager::Instance;
  if (!match || !PlayerControl::Local) return;
  // The blue side wearing the default red colour marks the local player as red, so the two headers
  // swap.
  const bool localIsRed = match->blueColor == match->defaultRedColor;
  SetText(blueTeamStats, std::string(localIsRed ? ENEMY_HEADER : FRIENDLY_HEADER));
  SetText(redTeamStats, std::string(localIsRed ? FRIENDLY_HEADER : ENEMY_HEADER));
  const auto tint = [](const Ref<Image>& image, Color color) {
    if (Image* shown = image.get()) shown->color = color;
  };
  tint(blueSideBG, match->blueColor);
  tint(redSideBG, match->redColor);
  tint(blueSide, {match->blueColor.r, match->blueColor.g, match->blueColor.b, SIDE_ALPHA});
  tint(redSide, {match->redColor.r, match->redColor.g, match->redColor.b, SIDE_ALPHA});

  // At 5 per second a full fade takes 0.2 seconds.
  const float step = FADE_SPEED * Time::deltaTime;
  if (CanvasGroup* group = canvasGroup.get()) {
    if (showScores) {
      group->alpha = Mathf::MoveTowards(group->alpha, 1.f, step);
      if (group->alpha > 0.f) {
        if (!group->gameObject().activeSelf()) group->gameObject().SetActive(true);
        refreshTimer -= Time::deltaTime;
        // The countdown starts at 0, so the first opening refreshes at once. It stands still while
        // the board is closed.
        if (refreshTimer < 0.f) {
          refreshTimer = REFRESH_TIME;
          RefreshScoreBoard();
        }
      }
    } else {
      group->alpha = Mathf::MoveTowards(group->alpha, 0.f, step);
      // MoveTowards stops exactly at its target, so the comparison with 0 is reached.
      if (group->alpha == 0.f) group->gameObject().SetActive(false);
    }
  }
  // The flag strip follows the switch at once and does not wait for the fade.
  if (const ScoreUI* banner = match->scoreUI.get())
    if (Transform* strip = banner->_flagsParent.get()) strip->gameObject().SetActive(!showScores);
}

void ScoreBoard::RefreshScoreBoard() {
  // Everything is hidden first, so that a soldier who has left does not keep a row.
  for (const Ref<Object>& row : allPlayerLists)
    if (Object* hidden = row.get()) hidden->SetActive(false);
  size_t blueUsed = 0, redUsed = 0;
  const auto fill = [&](std::string_view team, const std::string& name, int kills, const std::string& deaths,
                        const std::string& latency, Color background) {
    // A soldier of another team, such as "Lobby", gets no row.
    if (team == "Red") FillRow(cachedPlayersRed, redUsed, name, kills, deaths, latency, background);
    if (team == "Blue") FillRow(cachedPlayersBlue, blueUsed, name, kills, deaths, latency, background);
  };
  for (const NpcControl* bot : NpcManager::npcs.Values())
    fill(bot->team, RowName(bot->netId(), "BOT"), bot->kills, "-", "-", ROW_COLOR);
  for (const PlayerControl* player : PlayersManager::players.Values())
    fill(player->team, RowName(player->netId(), player->_playerID), player->killCount,
         NumberText::Int(player->deathCount), NumberText::Int(player->GetPing()),
         player == PlayerControl::Local ? LOCAL_ROW_COLOR : ROW_COLOR);
  LayOut(cachedPlayersBlue);
  LayOut(cachedPlayersRed);
}
