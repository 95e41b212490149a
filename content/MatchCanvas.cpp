#include "content/MatchCanvas.h"

#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "match/GameManager.h"
#include "match/ScoreBoard.h"
#include "match/ScoreUI.h"
#include "world/MapManager.h"

namespace {
const Color kPanel{0.08f, 0.09f, 0.07f, 0.82f};
const Color kInk{0.93f, 0.9f, 0.82f, 1.f};
const Color kWarning{1.f, 0.35f, 0.25f, 1.f};
const Color kButton{0.42f, 0.36f, 0.16f, 1.f};

Text* Label(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
  Text* label = PlaceUiChild<Text>(parent, name, anchor, position, size);
  label->fontSize = fontSize;
  label->color = kInk;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  label->gameObject().AddComponent<Shadow>()->effectDistance = {1.f, -1.f};
  return label;
}

Button* VoteButton(Transform& parent, std::string_view name, Vector2 position) {
  Image* back = PlaceUiChild<Image>(parent, name, {0.5f, 0.5f}, position, {90.f, 36.f});
  back->color = kButton;
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  Label(back->transform(), "Label", {0.5f, 0.5f}, Vector2::zero, {86.f, 32.f}, 20);
  return button;
}

// Markers stand where their objects are on the screen, so their canvas counts in pixels.
void BuildMarkerLayer(MapManager& map) {
  Object* layer = Object::Create("Canvas_Markers");
  layer->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
  map.flagsUIParent = &layer->transform();
}

void BuildResultPanel(GameManager& match, Transform& top) {
  Image* panel = PlaceUiChild<Image>(top, "Result Panel", {0.5f, 0.5f}, {0.f, 40.f}, {520.f, 240.f});
  panel->color = kPanel;
  match.resultText = Label(panel->transform(), "Result", {0.5f, 0.5f}, {0.f, 30.f}, {500.f, 160.f}, 40);
  match.resultText->supportRichText = true;
  match.resultScore = Label(panel->transform(), "Experience", {0.5f, 0.5f}, {0.f, -80.f}, {500.f, 60.f}, 22);
  match.resultScore->text.clear();
  panel->gameObject().SetActive(false);
}

void BuildVotePanel(GameManager& match, Transform& top) {
  Image* panel = PlaceUiChild<Image>(top, "Vote Kick Panel", {0.f, 0.5f}, {20.f, 80.f}, {260.f, 130.f});
  panel->color = kPanel;
  Transform& in = panel->transform();
  match.voteKickTitle = Label(in, "Title", {0.5f, 1.f}, {0.f, -18.f}, {250.f, 28.f}, 18);
  match.voteKickWho = Label(in, "Who", {0.5f, 1.f}, {0.f, -50.f}, {250.f, 28.f}, 20);
  match.voteKickYes = VoteButton(in, "Yes", {-60.f, -35.f});
  match.voteKickNo = VoteButton(in, "No", {60.f, -35.f});
  match.voteKickPanel = &panel->gameObject();
  panel->gameObject().SetActive(false);
}
}  // namespace

void BuildMatchCanvas(GameManager& match, MapManager& map) {
  BuildMarkerLayer(map);

  Object* root = Object::Create("Canvas_Match");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 1;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280.f, 720.f};
  scaler->matchWidthOrHeight = 1.f;
  Transform& top = root->transform();

  // The score banner with the match clock, and the score board; the match loop drives both.
  Text* clock = Label(top, "Score Banner", {0.5f, 1.f}, {0.f, -12.f}, {200.f, 52.f}, 22);
  auto* banner = clock->gameObject().AddComponent<ScoreUI>();
  banner->_timer = clock;
  match.scoreUI = banner;
  match.scoreBoard = clock->gameObject().AddComponent<ScoreBoard>();
  BuildResultPanel(match, top);
  BuildVotePanel(match, top);
  match.returnCombat = Label(top, "Return Combat", {0.5f, 0.5f}, {0.f, 120.f}, {700.f, 80.f}, 30);
  match.returnCombat->color = kWarning;
  match.returnCombat->gameObject().SetActive(false);
}
