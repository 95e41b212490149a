/*
 * Builds the match's screen interface in code and stores pointers to its parts in GameManager and
 * MapManager, which need them to drive it. BuildMatchCanvas is the entry: it makes the marker
 * layer, the HUD and the black fade on canvases of their own, then a scaled canvas for the result,
 * vote and deploy panels. Those panels start inactive, so the match has to switch them on. Presses
 * in the deploy bar go straight back to GameManager.
 */
#include "content/MatchCanvas.h"

#include <string_view>

#include "content/HudCanvas.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "match/GameManager.h"
#include "soldier/PlayerHUD.h"
#include "world/MapManager.h"

namespace {
const Color kPanel{0.08f, 0.09f, 0.07f, 0.82f};
const Color kWarning{1.f, 0.35f, 0.25f, 1.f};
const Color kButton{0.42f, 0.36f, 0.16f, 1.f};
const Color kFill{0.62f, 0.55f, 0.25f, 1.f};
const Color kMarker{1.f, 0.85f, 0.3f, 1.f};
constexpr Vector2 kBottomLeft{0.f, 0.f};
constexpr Vector2 kMiddle{0.5f, 0.5f};
// Used as the button's name, its label and the argument of SelectClass, so the spelling matters
// beyond display. The views point at literals, so the click listeners may keep them.
constexpr std::string_view kClasses[] = {"assault", "medic", "support", "scout", "tanker"};

using HudTemplates::Label;

// Sets no label text and adds no listener; both are left to the holder of the returned button.
Button* VoteButton(Transform& parent, std::string_view name, Vector2 position) {
  Image* back = PlaceUiChild<Image>(parent, name, {0.5f, 0.5f}, position, {90.f, 36.f});
  back->color = kButton;
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  Label(back->transform(), "Label", {0.5f, 0.5f}, Vector2::zero, {86.f, 32.f}, 20);
  return button;
}

// A button of the deploy bar: child 0 its image, child 1 its label.
Button* BarButton(Transform& parent, std::string_view name, Vector2 position, Vector2 size, std::string_view label) {
  Image* back = PlaceUiChild<Image>(parent, name, {0.5f, 0.5f}, position, size);
  back->color = kPanel;
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  // The face is 6 smaller both ways, so a 100 by 60 button shows a border of 3 around a 94 by 54
  // face. It must come before the label to keep child 0 and to stay behind the text.
  Image* face = PlaceUiChild<Image>(back->transform(), "Image", kMiddle, Vector2::zero, size - Vector2(6.f, 6.f));
  face->color = kButton;
  face->raycastTarget = false;
  Label(back->transform(), "Label", kMiddle, Vector2::zero, size, 18)->text = std::string(label);
  return button;
}

// The marker on the chosen spawn point: child 0 its pointer, child 2 its image.
void BuildSpawnMarker(GameManager& match, Transform& layer) {
  Object* root = Object::Create("Spawn Point Indicator");
  root->transform().SetParent(&layer, false);
  RectTransform& rect = RectTransform::Of(*root);
  rect.SetAnchorMin(kBottomLeft);
  rect.SetAnchorMax(kBottomLeft);
  rect.SetPivot(kMiddle);
  rect.SetSizeDelta({48.f, 48.f});
  auto* group = root->AddComponent<CanvasGroup>();
  // Hidden twice over, by zero alpha here and by the inactive root below, so showing the marker
  // takes both. Letting raycasts through keeps a flag button beneath it pressable.
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  Image* pointer = PlaceUiChild<Image>(root->transform(), "Pointer", kMiddle, Vector2::zero, {10.f, 24.f});
  Image* ring = PlaceUiChild<Image>(root->transform(), "Ring", kMiddle, Vector2::zero, {40.f, 40.f});
  Image* icon = PlaceUiChild<Image>(root->transform(), "Image", kMiddle, Vector2::zero, {28.f, 28.f});
  ring->color = kPanel;
  for (Image* part : {pointer, ring, icon}) part->raycastTarget = false;
  pointer->color = icon->color = kMarker;
  // A plain pointer into the scene object: it holds as long as that object lives.
  match.spawnPointIndicator = &rect;
  root->SetActive(false);
}

// Markers stand where their objects are on the screen, so their canvas counts in pixels.
void BuildMarkerLayer(GameManager& match, MapManager& map) {
  Object* layer = Object::Create("Canvas_Markers");
  layer->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
  // Both managers get the same layer, so flag buttons and icons become siblings of the spawn
  // marker and share its pixel coordinates.
  map.flagsUIParent = &layer->transform();
  match._iconsParent = &layer->transform();
  BuildSpawnMarker(match, layer->transform());
}

// The bar under the deploy map: who killed the local player, the teams, the classes and the
// deploy button, whose fill shows the countdown.
void BuildDeployBar(GameManager& match, Transform& top) {
  Image* bar = PlaceUiChild<Image>(top, "Bottom Banner", {0.5f, 0.f}, Vector2::zero, {1280.f, 110.f});
  bar->color = kPanel;
  auto* group = bar->gameObject().AddComponent<CanvasGroup>();
  // As with the spawn marker, the bar needs both its alpha raised and its object activated before
  // it shows.
  group->alpha = 0.f;
  match.bottomBanner = group;
  Transform& in = bar->transform();
  match.killStats = Label(in, "Kill Stats", kMiddle, {-520.f, 0.f}, {220.f, 80.f}, 20);
  match.killStats->text.clear();
  // The listeners hold this Ref and test what get() returns at each press, so a press does nothing
  // when the match is null.
  Ref<GameManager> owner = &match;
  for (const char* team : {"Red", "Blue"}) {
    // Comparing through string_view compares the text, not the addresses of the literals. The
    // centres lie 90 apart and the buttons are 80 wide, which leaves a gap of 10.
    const float x = std::string_view(team) == "Red" ? -345.f : -255.f;
    BarButton(in, std::string("Team_") + team, {x, 0.f}, {80.f, 60.f}, team)->onClick.AddListener([owner, team] {
      if (GameManager* m = owner.get()) m->SwitchTeam(team);
    });
  }
  // Five buttons of 100 in steps of 110 have centres from -140 to 300, ending at 350. The deploy
  // button begins at 480 - 110 = 370, so a sixth class would run into it.
  float x = -140.f;
  for (const std::string_view role : kClasses) {
    Button* button = BarButton(in, "Class_" + std::string(role), {x, 0.f}, {100.f, 60.f}, role);
    button->onClick.AddListener([owner, role] {
      if (GameManager* m = owner.get()) m->SelectClass(role);
    });
    // Filled in the order of kClasses, so index 1 is the medic's button.
    match.classSelectionButts.emplace_back(button);
    x += 110.f;
  }
  Image* deploy = PlaceUiChild<Image>(in, "Deploy Button", kMiddle, {480.f, 0.f}, {220.f, 70.f});
  deploy->color = kPanel;
  auto* button = deploy->gameObject().AddComponent<Button>();
  button->targetGraphic = deploy;
  Image* fill = PlaceUiChild<Image>(deploy->transform(), "Fill", kMiddle, Vector2::zero, {214.f, 64.f});
  fill->color = kFill;
  fill->type = Image::Type::Filled;
  // The fill runs along the width: at one half it covers 107 of its 214 units. It is added before
  // the label so the text stays on top.
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->raycastTarget = false;
  match.respawnButtStats = fill;
  Label(deploy->transform(), "Label", kMiddle, Vector2::zero, {214.f, 64.f}, 26)->text = "DEPLOY";
  button->onClick.AddListener([owner] {
    if (GameManager* m = owner.get()) m->RespawnPlayer();
  });
  // Deactivated last, once the pointers and listeners are in place.
  bar->gameObject().SetActive(false);
}

// The black fade over everything, which lets every touch through.
void BuildBlackScreen() {
  Object* root = Object::Create("Canvas_BlackScreen");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  // Above the match canvas, which has order 1, so the fade covers its panels too.
  canvas->sortingOrder = 10;
  // No pointer to this object is stored here; the name shared with PlayerHUD is what identifies
  // it.
  Object* screen = Object::Create(PlayerHUD::BLACK_SCREEN);
  screen->transform().SetParent(&root->transform(), false);
  RectTransform& rect = RectTransform::Of(*screen);
  rect.SetAnchorMin(kBottomLeft);
  // Anchors in opposite corners with a zero size delta make the image exactly as large as its
  // canvas at any resolution.
  rect.SetAnchorMax({1.f, 1.f});
  rect.SetSizeDelta(Vector2::zero);
  auto* black = screen->AddComponent<Image>();
  black->color = Color::black;
  black->raycastTarget = false;
  auto* group = screen->AddComponent<CanvasGroup>();
  // The image itself is opaque black, so the group's alpha alone sets how dark the screen is.
  group->alpha = 0.f;
  group->blocksRaycasts = false;
}

void BuildResultPanel(GameManager& match, Transform& top) {
  Image* panel = PlaceUiChild<Image>(top, "Result Panel", {0.5f, 0.5f}, {0.f, 40.f}, {520.f, 240.f});
  panel->color = kPanel;
  match.resultText = Label(panel->transform(), "Result", {0.5f, 0.5f}, {0.f, 30.f}, {500.f, 160.f}, 40);
  // Lets the result carry markup such as colour tags inside one label.
  match.resultText->supportRichText = true;
  match.resultScore = Label(panel->transform(), "Experience", {0.5f, 0.5f}, {0.f, -80.f}, {500.f, 60.f}, 22);
  match.resultScore->text.clear();
  // The match holds the two labels but not this panel, which is their parent.
  panel->gameObject().SetActive(false);
}

void BuildVotePanel(GameManager& match, Transform& top) {
  Image* panel = PlaceUiChild<Image>(top, "Vote Kick Panel", {0.f, 0.5f}, {20.f, 80.f}, {260.f, 130.f});
  panel->color = kPanel;
  Transform& in = panel->transform();
  match.voteKickTitle = Label(in, "Title", {0.5f, 1.f}, {0.f, -18.f}, {250.f, 28.f}, 18);
  match.voteKickWho = Label(in, "Who", {0.5f, 1.f}, {0.f, -50.f}, {250.f, 28.f}, 20);
  // The centres lie 120 apart and the buttons are 90 wide, so 30 units separate yes from no.
  match.voteKickYes = VoteButton(in, "Yes", {-60.f, -35.f});
  match.voteKickNo = VoteButton(in, "No", {60.f, -35.f});
  match.voteKickPanel = &panel->gameObject();
  panel->gameObject().SetActive(false);
}
}  // namespace

void BuildMatchCanvas(GameManager& match, MapManager& map) {
  BuildMarkerLayer(match, map);
  BuildHudCanvas(match);
  BuildBlackScreen();

  Object* root = Object::Create("Canvas_Match");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = 1;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280.f, 720.f};
  // Matches height alone: 1920 by 1080 scales by 1080 / 720 = 1.5, and so does 2400 by 1080, where
  // the canvas becomes 1600 units wide. Sizes keep their share of the height while the width
  // varies.
  scaler->matchWidthOrHeight = 1.f;
  Transform& top = root->transform();

  BuildResultPanel(match, top);
  BuildVotePanel(match, top);
  match.returnCombat = Label(top, "Return Combat", {0.5f, 0.5f}, {0.f, 120.f}, {700.f, 80.f}, 30);
  match.returnCombat->color = kWarning;
  // This label has no panel around it, so its own object is what gets switched on and off.
  match.returnCombat->gameObject().SetActive(false);
  BuildDeployBar(match, top);
}
