/*
 * Drives the banner in two stages. CheckUI rebuilds the capture flag strip and sets the nation
 * flags; Update then fades the banner each frame and, about twice a second, copies scores, colours
 * and flag fills from the match and the map. Strip entries are paired with the map's own markers
 * by position, so flags2DUI must follow the order of map->flagsUI. Start finds the background
 * images that Update tints in a halved team colour.
 */
#include "match/ScoreUI.h"

#include "engine/core/Mathf.h"
#include "engine/core/NumberText.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "match/GameUtility.h"
#include "match/ScoreBoard.h"
#include "world/FlagUI.h"
#include "world/MapManager.h"

namespace {
constexpr float FADE_SPEED = 5.f;
constexpr float REFRESH_TIME = 0.5f;
constexpr int STRIP_NAME_MAX_SIZE = 12;
const Color STRIP_TINT{0.2f, 0.2f, 0.2f, 0.5f};
const Color STRIP_SHADOW{0.f, 0.f, 0.f, 0.2f};
constexpr Vector2 STRIP_SHADOW_OFFSET{1.5f, -1.5f};

// Gives null for a missing image or one without a parent; Update then leaves that background
// alone.
Image* ParentImage(const Image* image) {
  const Transform* parent = image ? image->transform().parent() : nullptr;
  return parent ? parent->gameObject().GetComponent<Image>() : nullptr;
}

// The flat flag of a nation on child `index` of a frame.
void ShowFlag(const Image* frame, int index, NationID nation) {
  // A frame with too few children is left as it is, so GetChild is reached only for a child that
  // exists.
  if (!frame || frame->transform().childCount() <= index) return;
  if (auto* flag = frame->transform().GetChild(index)->gameObject().GetComponent<RawImage>())
    GameUtility::SetFlagImg(*flag, nation, true);
}

Color Halved(Color c) { return c * 0.5f; }

void Fill(Image* bar, int score, int maxScore) {
  if (bar) bar->SetFillAmount(ScoreUI::BarFill(score, maxScore));
}
}  // namespace

float ScoreUI::BarFill(int score, int maxScore) {
  // A score of 150 out of 200 fills 0.75; a maximum of 0 gives an empty bar instead of a division
  // by zero.
  return maxScore != 0 ? static_cast<float>(score) / static_cast<float>(maxScore) : 0.f;
}

// A score of 150 out of 200 leaves "50"; a score past the maximum gives a negative number.
std::string ScoreUI::Needed(int score, int maxScore) { return NumberText::Int(maxScore - score); }

void ScoreUI::Start() {
  scoreBlueBG = ParentImage(scoreBlue.get());
  scoreRedBG = ParentImage(scoreRed.get());
}

void ScoreUI::CheckUI() {
  const GameManager* match = GameManager::Instance;
  const MapManager* map = MapManager::Instance;
  if (!match) return;
  // The strip of an earlier call goes first, so that calling again does not double the entries.
  for (const Ref<FlagUI>& entry : flags2DUI)
    if (FlagUI* built = entry.get()) Object::Destroy(&built->gameObject());
  flags2DUI.clear();
  if (match->matchType == MatchType::conquest && map && map->flagsPrefab.valid()) {
    for (const MapManager::Flag& flag : map->flags) {
      Object* entry = Object::Instantiate(map->flagsPrefab.name, _flagsParent.get());
      if (!entry) continue;
      const std::string flagName = flag.flagTransform ? flag.flagTransform->name : std::string();
      entry->name = "flags_" + flagName;
      auto* marker = entry->GetComponent<FlagUI>();
      // Stored even when null, so that the entries after it keep the position that Update pairs
      // with map->flagsUI.
      flags2DUI.emplace_back(marker);
      if (!marker) continue;
      if (Text* label = marker->_name.get()) {
        label->text = flagName;
        label->resizeTextMaxSize = STRIP_NAME_MAX_SIZE;
      }
      if (auto* image = entry->GetComponent<Image>()) image->color = STRIP_TINT;
      auto* shadow = entry->AddComponent<Shadow>();
      shadow->effectColor = STRIP_SHADOW;
      shadow->effectDistance = STRIP_SHADOW_OFFSET;
    }
  }
  // Outside the conquest branch, so the nation flags are set in other match types too.
  ShowFlag(scoreRedFlag.get(), 0, NationID::GER);
  ShowFlag(scoreBlueFlag.get(), 0, NationID::UK);
  if (const ScoreBoard* board = match->scoreBoard.get()) {
    ShowFlag(board->redSide.get(), 1, NationID::GER);
    ShowFlag(board->blueSide.get(), 1, NationID::UK);
  }
}

void ScoreUI::Update() {
  const GameManager* match = GameManager::Instance;
  if (!match) return;
  if (CanvasGroup* group = canvasGroup.get()) {
    group->alpha = Mathf::MoveTowards(group->alpha, showScoreUI ? 1.f : 0.f, FADE_SPEED * Time::deltaTime);
    // Switched on from the start of the fade-in, but off only once fully faded, so that the
    // fade-out can be seen.
    if (showScoreUI)
      group->gameObject().SetActive(true);
    else if (group->alpha == 0.f)
      group->gameObject().SetActive(false);
  }
  // Runs on real time, so the figures keep refreshing when game time is slowed or stopped, unlike
  // the fade above.
  refreshTimer -= Time::unscaledDeltaTime;
  if (refreshTimer >= 0.f) return;
  refreshTimer = REFRESH_TIME;
  Fill(scoreBlue.get(), match->blueScore, match->MAX_SCORE);
  Fill(scoreRed.get(), match->redScore, match->MAX_SCORE);
  if (Text* stat = scoreBlueStat.get()) stat->text = Needed(match->blueScore, match->MAX_SCORE);
  if (Text* stat = scoreRedStat.get()) stat->text = Needed(match->redScore, match->MAX_SCORE);
  for (Image* image : {scoreBlue.get(), scoreBlueFlag.get()})
    if (image) image->color = match->blueColor;
  for (Image* image : {scoreRed.get(), scoreRedFlag.get()})
    if (image) image->color = match->redColor;
  if (Image* back = scoreBlueBG.get()) back->color = Halved(match->blueColor);
  if (Image* back = scoreRedBG.get()) back->color = Halved(match->redColor);

  const MapManager* map = MapManager::Instance;
  if (match->matchType != MatchType::conquest || !map || flags2DUI.empty()) return;
  // Bounded by both lists, since either may be the shorter one.
  for (size_t i = 0; i < flags2DUI.size() && i < map->flagsUI.size(); ++i) {
    FlagUI* entry = flags2DUI[i].get();
    const FlagUI* marker = map->flagsUI[i].get();
    if (!entry || !marker) continue;
    if (Image* fill = entry->fill.get(); fill && marker->fill) {
      // The map's marker is the source: its fill and colour are copied, not worked out again from
      // the flag's state.
      fill->SetFillAmount(marker->fill->fillAmount());
      fill->color = marker->fill->color;
    }
    if (Image* holder = entry->mainCol.get()) holder->SetEnabled(false);
  }
}
