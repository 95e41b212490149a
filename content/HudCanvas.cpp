// The player's HUD over the match, laid out for a 1280 x 720 screen: every element carries
// the object name the HUD finds it by, and the displays of the match controller are wired
// to their parts here.
#include "content/HudCanvas.h"
#include "content/VehicleIndicators.h"

#include <string>

#include "content/HudControls.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiLayout.h"
#include "match/GameManager.h"
#include "match/Minimap.h"
#include "match/ScoreBoard.h"
#include "match/ScoreUI.h"
#include "world/MapPicture.h"

namespace {
using HudTemplates::Label;
// Anchors are fractions of the parent, x from the left and y from the bottom, so {0.5, 1} is the
// middle of the top edge. Offsets from a top anchor are therefore negative to move down.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kBottom{0.5f, 0.f};
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};
constexpr Vector2 kBottomLeft{0.f, 0.f};
const Color kPanel{0.06f, 0.07f, 0.05f, 0.6f};
const Color kControl{0.85f, 0.85f, 0.8f, 0.3f};
const Color kHealth{1.f, 0.2f, 0.2f, 1.f};
// Shared by the minimap's window and the turning map inside it, so that both keep the same centre
// and size.
constexpr float kMinimapSize = 180.f;

// Boxes let the pointer through unless asked otherwise, so that panels and marks do not swallow
// presses meant for the controls. The callers that pass true are the touch buttons, the joystick
// pad, the interaction prompt and the pause button.
Image* Box(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
           bool catchesPointer = false) {
  Image* box = PlaceUiChild<Image>(parent, name, anchor, position, size);
  box->color = color;
  box->raycastTarget = catchesPointer;
  return box;
}

// The size given to PlaceUiChild does not matter here: anchors in opposite corners with a zero
// size delta make the image as large as its parent, whatever size that has.
Image* FullScreen(Transform& parent, std::string_view name, std::shared_ptr<Sprite> sprite, Color color) {
  Image* image = PlaceUiChild<Image>(parent, name, kCentre, Vector2::zero, Vector2::zero);
  RectTransform& rect = image->rectTransform();
  rect.SetAnchorMin({0.f, 0.f});
  rect.SetAnchorMax({1.f, 1.f});
  rect.SetSizeDelta(Vector2::zero);
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// The child is stretched over its parent, so what is placed in the group can use the same anchors
// and offsets as if it stood on the parent itself, while one alpha fades it together.
CanvasGroup* Group(Transform& parent, std::string_view name) {
  auto* group = MenuWidgets::StretchedChild(parent, name).gameObject().AddComponent<CanvasGroup>();
  return group;
}

// The meaning of `origin` depends on the fill method: for a horizontal fill it picks the end the
// bar grows from, for a radial one the side where the sweep starts.
Image* Filled(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, Color color,
              Image::FillMethod method, int origin) {
  Image* image = Box(parent, name, anchor, position, size, color);
  image->type = Image::Type::Filled;
  image->fillMethod = method;
  image->fillOrigin = origin;
  return image;
}

// One side of the banner: the team's flag frame (child 0 its flag), the bar over its
// background and the points still needed.
struct BannerSide {
  Image* flag;
  Image* bar;
  Text* stat;
};
// `side` is -1 for the left half and 1 for the right, and mirrors each x offset about the clock.
// With -1 the flag frame is centred at -188 and covers -215 to -161, the bar covers -155 to -45,
// and the 90 wide clock starts at -45.
BannerSide BannerHalf(Transform& banner, std::string_view team, float side) {
  BannerSide half;
  half.flag = Box(banner, std::string("Flag ") + std::string(team), kCentre, {side * 188.f, 0.f}, {54.f, 36.f},
                  Color::white);
  auto* flag = PlaceUiChild<RawImage>(half.flag->transform(), "Nation", kCentre, Vector2::zero, {48.f, 30.f});
  flag->raycastTarget = false;
  Image* back = Box(banner, std::string("Bar ") + std::string(team), kCentre, {side * 100.f, 8.f}, {110.f, 12.f},
                    Color::gray);
  // The fill has the size of its background and lies centred on it, so the gray shows just where
  // the bar is not full. The two halves take opposite origins, which keeps the bars mirrored.
  half.bar = Filled(back->transform(), "Fill", kCentre, Vector2::zero, {110.f, 12.f}, Color::white,
                    Image::FillMethod::Horizontal, side < 0.f ? 1 : 0);
  half.stat = Label(banner, std::string("Needed ") + std::string(team), side * 100.f, -10.f, 110.f, 20.f, 15);
  return half;
}

void BuildScoreBanner(GameManager& match, Transform& screen) {
  Image* banner = Box(screen, "Score Banner", kTop, {0.f, -8.f}, {440.f, 48.f}, kPanel);
  auto* ui = banner->gameObject().AddComponent<ScoreUI>();
  ui->canvasGroup = banner->gameObject().AddComponent<CanvasGroup>();
  // The banner is a display, so its whole group lets presses through to what lies beneath.
  ui->canvasGroup->blocksRaycasts = false;
  Transform& in = banner->transform();
  ui->_timer = Label(in, "Match Clock", 0.f, 0.f, 90.f, 44.f, 19);
  const BannerSide blue = BannerHalf(in, "Blue", -1.f);
  const BannerSide red = BannerHalf(in, "Red", 1.f);
  ui->scoreBlue = blue.bar;
  ui->scoreBlueFlag = blue.flag;
  ui->scoreBlueStat = blue.stat;
  ui->scoreRed = red.bar;
  ui->scoreRedFlag = red.flag;
  ui->scoreRedStat = red.stat;
  // The strip hangs from the banner's top edge by 52, which is 4 below the 48 high banner. Twelve
  // cells need 12 * 32 + 11 * 4 = 428 of its 440 width; a thirteenth would not fit.
  auto* strip = PlaceUiChild<GridLayoutGroup>(in, "Flag Strip", kTop, {0.f, -52.f}, {440.f, 34.f});
  strip->cellSize = {32.f, 32.f};
  strip->spacing = {4.f, 0.f};
  strip->columns = 12;
  ui->_flagsParent = &strip->transform();
  match.scoreUI = ui;
}

// A column of the board: its panel (child 1 the nation flag), the header band and the rows.
void BoardColumn(ScoreBoard& board, Transform& panel, bool blue, float x) {
  // The columns are 490 wide and centred at x = -250 and 250, so they cover -495 to -5 and 5 to
  // 495 with a gap of 10 between them.
  Image* side = Box(panel, blue ? "Blue Side" : "Red Side", kTop, {x, -40.f}, {490.f, 540.f}, kPanel);
  Transform& in = side->transform();
  Image* band = Box(in, "Band", kTop, {0.f, 0.f}, {490.f, 20.f}, Color::white);
  // Made after the band, which is child 0, so that the flag becomes child 1. Another child placed
  // before it would shift that index.
  auto* flag = PlaceUiChild<RawImage>(in, "Nation", kTopLeft, {6.f, -2.f}, {24.f, 16.f});
  flag->raycastTarget = false;
  Text* header = Label(in, "Header", 0.f, 0.f, 490.f, 18.f, 9);
  header->alignment = TextAnchor::MiddleLeft;
  header->horizontalOverflow = HorizontalWrapMode::Overflow;
  // Label places its text about the parent's centre; the header is moved to the upper left corner
  // instead. Anchors and pivot are set before the position, because the position is measured from
  // them.
  header->rectTransform().SetAnchorMin(kTopLeft);
  header->rectTransform().SetAnchorMax(kTopLeft);
  header->rectTransform().SetPivot(kTopLeft);
  header->rectTransform().SetAnchoredPosition({0.f, -2.f});
  Transform& rows = MenuWidgets::StretchedChild(in, "Rows");
  (blue ? board.blueSide : board.redSide) = side;
  (blue ? board.blueSideBG : board.redSideBG) = band;
  (blue ? board.blueTeamStats : board.redTeamStats) = header;
  (blue ? board.blueTeamParent : board.redTeamParent) = &rows;
}

// The board runs on a holder that stays active; its panel is switched off while closed.
void BuildScoreBoard(GameManager& match, Transform& screen) {
  Transform& holder = MenuWidgets::StretchedChild(screen, "Score Board");
  auto* board = holder.gameObject().AddComponent<ScoreBoard>();
  // The panel starts closed in three ways: transparent, letting presses through, and inactive. The
  // ScoreBoard component sits on the holder, outside the panel, so switching the panel off does
  // not stop it.
  CanvasGroup* group = Group(holder, "Score Board Panel");
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  board->canvasGroup = group;
  board->playerList = {std::string(HudTemplates::SCORE_BOARD_ROW)};
  BoardColumn(*board, group->transform(), true, -250.f);
  BoardColumn(*board, group->transform(), false, 250.f);
  group->gameObject().SetActive(false);
  match.scoreBoard = board;
}

void BuildKillFeed(GameManager& match, Transform& screen) {
  CanvasGroup* feed = Group(screen, "HUD_KillFeed");
  feed->blocksRaycasts = false;
  // Kill lines and chat lines are separate templates, but one list is handed over as their parent.
  // Each row takes 22 + 3 = 25, so the height of 300 holds 12 of them.
  auto* list = PlaceUiChild<GridLayoutGroup>(feed->transform(), "Kill Feed", kTopRight, {-12.f, -12.f},
                                             {420.f, 300.f});
  list->cellSize = {420.f, 22.f};
  list->spacing = {0.f, 3.f};
  match.killFeedParent = &list->transform();
  match.killFeedObj = {std::string(HudTemplates::KILL_FEED_LINE)};
  match.chatFeedObj = {std::string(HudTemplates::CHAT_FEED_LINE)};
}

// Children in the order the match controller takes them: the title, the total, the first line.
void BuildScoreFeed(Transform& screen) {
  Object* panel = PlaceUiObject(screen, "ScoreFeed", kCentre, {0.f, -95.f}, {320.f, 120.f});
  // The panel is not handed to the match controller here, so its name and the order of its
  // children are what later code has to go by. It starts transparent and inactive.
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.f;
  group->interactable = false;
  group->blocksRaycasts = false;
  Transform& in = panel->transform();
  Label(in, "Score Title", 0.f, 48.f, 320.f, 22.f, 17);
  Text* total = Label(in, "Score Total", 0.f, 26.f, 320.f, 24.f, 22);
  total->color = {1.f, 0.86f, 0.45f, 1.f};
  // When the template yields no object, the panel keeps its two labels and has no third child.
  if (Object* line = Object::Instantiate(HudTemplates::SCORE_FEED_LINE, &in))
    RectTransform::Of(*line).SetAnchoredPosition(Vector2::zero);
  panel->SetActive(false);
}

// The map turns inside a round window; the player's arrow and view cone stay at its centre.
void BuildMinimap(GameManager& match, Transform& screen) {
  Image* frame = Box(screen, "Minimap", kTopLeft, {20.f, -20.f}, {kMinimapSize, kMinimapSize}, kPanel);
  // The map picture can be larger than the window; the mask cuts off what reaches past the frame.
  frame->gameObject().AddComponent<RectMask2D>();
  auto* minimap = frame->gameObject().AddComponent<Minimap>();
  // The picture and the three marker parents are children of this one object, so turning or moving
  // it carries them along together. The view cone and the arrow are children of the frame instead
  // and stay put.
  Object* turning = PlaceUiObject(frame->transform(), "Map", kCentre, Vector2::zero, {kMinimapSize, kMinimapSize});
  Transform& map = turning->transform();
  const float grid = static_cast<float>(MapPicture::GRID_SIZE);
  // The picture measures one UI unit per grid step, independent of the window's size. A change of
  // kMinimapSize shows more or less of the map and does not rescale it.
  minimap->mapTexture = PlaceUiChild<RawImage>(map, "Map Picture", kCentre, Vector2::zero, {grid, grid});
  minimap->mapTexture->raycastTarget = false;
  // Fully transparent at first, so the picture stays unseen until its colour is set.
  minimap->mapTexture->color = Color::clear;
  minimap->buildingsParent = &MenuWidgets::StretchedChild(map, "Buildings");
  minimap->flagsParent = &MenuWidgets::StretchedChild(map, "Flags");
  minimap->enemiesParent = &MenuWidgets::StretchedChild(map, "Soldiers");
  minimap->rectMap = &map;
  Image* view = Box(frame->transform(), "View", kCentre, Vector2::zero, {90.f, 90.f}, {1.f, 1.f, 1.f, 0.2f});
  view->sprite = HudTemplates::ViewCone();
  // With the pivot in the middle of its lower edge, the cone reaches upward from the window's
  // centre and turns about that point, not about its own middle.
  view->rectTransform().SetPivot(kBottom);
  minimap->playerView = view;
  Image* arrow = Box(frame->transform(), "You", kCentre, Vector2::zero, {14.f, 14.f}, {1.f, 0.5f, 0.25f, 1.f});
  arrow->sprite = HudTemplates::Arrow();
  minimap->rectPlayer = arrow;
  minimap->uiPrefab = {std::string(HudTemplates::MINIMAP_MARKER)};
  minimap->uiFlagPrefab = {std::string(HudTemplates::MINIMAP_FLAG_MARKER)};
  match.minimap = minimap;
}

void BuildVitals(Transform& screen) {
  // Nothing in this function is handed to the match controller, so the object names are the one
  // link it leaves to the health and ammunition displays. Renaming a part means changing the code
  // that looks it up as well.
  Image* health = Box(screen, "Health Panel", kBottom, {-215.f, 18.f}, {230.f, 44.f}, kPanel);
  Filled(health->transform(), "Health", kCentre, {-35.f, 0.f}, {140.f, 10.f}, kHealth, Image::FillMethod::Horizontal,
         0);
  Label(health->transform(), "Health_Stats", 70.f, 0.f, 90.f, 40.f, 18);
  Image* ammo = Box(screen, "Ammo Panel", kBottom, {40.f, 18.f}, {190.f, 44.f}, kPanel);
  Image* icon = Box(ammo->transform(), "AmmoVector", kCentre, {-45.f, 0.f}, {84.f, 32.f}, Color::white);
  // Weapon pictures of other proportions are fitted into the 84 x 32 box without being stretched.
  icon->preserveAspect = true;
  Text* count = Label(ammo->transform(), "Ammo", 50.f, 0.f, 80.f, 44.f, 15);
  // Rich text lets the count carry tags that style parts of it differently.
  count->supportRichText = true;
  count->lineSpacing = 0.8f;
}

// The marks over the view: hits taken and given, the gun sight of a tank and its aim.
void BuildMarks(Transform& screen) {
  // Both hit marks are red with alpha 0: they exist and can be found from the start, but show
  // nothing until their alpha is raised.
  Image* indicator = Box(screen, "Hit_Indicator", kCentre, Vector2::zero, {300.f, 300.f}, {1.f, 0.f, 0.f, 0.f});
  indicator->sprite = HudTemplates::HitIndicator();
  Image* hit = Box(screen, "Hit_Crosshair", kCentre, Vector2::zero, {34.f, 34.f}, {1.f, 0.f, 0.f, 0.f});
  hit->sprite = HudTemplates::HitCrosshair();
  CanvasGroup* scope = Group(screen, "HUD_Scope");
  scope->alpha = 0.f;
  scope->blocksRaycasts = false;
  Image* sight = FullScreen(scope->transform(), "Scope Sight", HudTemplates::Vignette(), Color::black);
  // The sight is hidden twice, by its group's alpha of 0 and by being inactive, so both have to
  // change before it is seen.
  sight->gameObject().SetActive(false);
  // This ring is a child of the screen and not of the scope group, so the scope's alpha does not
  // affect it.
  Image* ring = Box(screen, "_crosshair_vehicle", kCentre, Vector2::zero, {40.f, 40.f}, Color::white);
  ring->sprite = HudTemplates::Disc();
}

// The vehicle gun's aim mark stands where the gun points on the screen, so its canvas counts
// in pixels from the lower left.
void BuildAimMark() {
  Object* root = Object::Create("Canvas_VehicleAim");
  root->AddComponent<Canvas>()->sortingOrder = 2;
  // Anchored in the lower left corner, the mark's position is its screen point.
  auto* aim = PlaceUiChild<RawImage>(root->transform(), "_crosshair_vehicle_aim", kBottomLeft, Vector2::zero,
                                     {48.f, 48.f});
  // The middle of the mark, not its corner, has to lie on the aimed point. At position {640, 360}
  // the 48 wide mark then covers x from 616 to 664 and y from 336 to 384.
  aim->rectTransform().SetPivot(kCentre);
  aim->color = Color::clear;
  aim->raycastTarget = false;
}

void BuildChat(Transform& screen) {
  // The field sits 10 below the minimap, which covers 20 to 200 from the top of the screen. Its
  // name matters: the chat button finds the field by it.
  InputField* chat = MenuWidgets::Field(screen, "InputField_Chat", kTopLeft, {20.f, -210.f}, {300.f, 30.f}, "Say...");
  chat->characterLimit = 80;
  chat->textComponent->fontSize = 15;
  chat->textComponent->alignment = TextAnchor::MiddleLeft;
  // Tags that a player types are shown as plain characters and do not style the text.
  chat->textComponent->supportRichText = false;
  // The placeholder may be missing or some other graphic; the cast then gives null and its
  // alignment is left alone.
  if (auto* hint = dynamic_cast<Text*>(chat->placeholder.get())) hint->alignment = TextAnchor::MiddleLeft;
  Text* subtitle = Label(screen, "Subtitle_Text", 0.f, 0.f, 1200.f, 40.f, 17);
  // Label places the text about the centre, so both anchors are moved to the lower edge before the
  // position is given, which then counts up from there.
  subtitle->rectTransform().SetAnchorMin(kBottom);
  subtitle->rectTransform().SetAnchorMax(kBottom);
  subtitle->rectTransform().SetAnchoredPosition({0.f, 90.f});
  subtitle->alignment = TextAnchor::LowerCenter;
  subtitle->supportRichText = true;
}

// A touch button of the layout: it holds its on-screen button while pressed. The shoot
// buttons are filled by their cool-down, the fire-mode button by its mode (child 1).
Button* ControlButton(Transform& group, const HudControl& control) {
  // The face is what receives the press, so it is made to catch the pointer.
  Image* face = Box(group, control.name, kCentre, control.position, {control.size, control.size}, kControl, true);
  face->sprite = HudTemplates::Disc();
  if (control.name == "Shoot" || control.name == "Vehicle_Shoot") {
    face->type = Image::Type::Filled;
    face->fillMethod = Image::FillMethod::Vertical;
  }
  auto* button = face->gameObject().AddComponent<Button>();
  button->targetGraphic = face;
  // The label has to be made before the mode ring below: it takes child 0, which leaves child 1
  // for the ring.
  Label(face->transform(), std::string(control.name) + " Label", 0.f, 0.f, control.size, control.size, 13)->text =
      std::string(control.label);
  if (control.name == "FireMode") {
    Image* mode = Filled(face->transform(), "Mode", kCentre, Vector2::zero, {control.size, control.size},
                         {1.f, 0.86f, 0.45f, 0.5f}, Image::FillMethod::Radial360, 2);
    mode->sprite = HudTemplates::Disc();
  }
  // A control without a button name gets no virtual button and acts through its onClick listeners
  // alone, as far as BuildControls adds any.
  if (!control.button.empty()) {
    face->gameObject().AddComponent<VirtualButton>()->buttonName = std::string(control.button);
    face->gameObject().AddComponent<TouchButton>();
  }
  return button;
}

void BuildJoystick(Transform& controls) {
  CanvasGroup* joystick = Group(controls, "Joystick");
  const Vector2 ring{HudControls::kJoystickSize, HudControls::kJoystickSize};
  Image* pad = Box(joystick->transform(), "Joystick Pad", kCentre, HudControls::kJoystickPosition, ring, kControl,
                   true);
  pad->sprite = HudTemplates::Disc();
  // The knob does not catch the pointer, so a touch on it reaches the pad, where the stick
  // component sits.
  Image* knob = Box(pad->transform(), "Joystick Knob", kCentre, Vector2::zero, ring * 0.4f, kControl);
  knob->sprite = HudTemplates::Disc();
  pad->gameObject().AddComponent<VirtualJoystick>();
  auto* stick = pad->gameObject().AddComponent<TouchJoystick>();
  // The range scales with the pad: a pad of 200 would give a knob 80 wide and a range of 80, which
  // keeps the knob's centre inside the pad's radius of 100.
  stick->movementRange = HudControls::kJoystickSize * 0.4f;
  stick->handle = &knob->rectTransform();
}

void BuildControls(GameManager& match, Transform& screen) {
  CanvasGroup* controls = Group(screen, "HUD_Controls");
  // The soldier's and the tank's controls, the joystick and the prompt all lie under this group,
  // so its alpha of 0 hides them together at first.
  controls->alpha = 0.f;
  CanvasGroup* soldier = Group(controls->transform(), "HUD_Player");
  CanvasGroup* tank = Group(controls->transform(), "HUD_Tank");
  // The listeners keep a copy of this reference and test it at each press, so a press after the
  // controller is gone does nothing.
  Ref<GameManager> owner = &match;
  for (const HudControl& control : HudControls::Soldier()) {
    Button* button = ControlButton(soldier->transform(), control);
    // The list receives the soldier's buttons first and the vehicle's after them, each in the
    // order of its layout table.
    match.allHUDButtons.emplace_back(&button->gameObject());
    if (control.name == HudControls::kScoreboard)
      button->onClick.AddListener([owner] {
        if (GameManager* m = owner.get(); m && m->scoreBoard) m->scoreBoard->ToggleScoreUI();
      });
    if (control.name == HudControls::kChat)
      button->onClick.AddListener([] {
        // The field is looked up by name at the time of the press, so the listener holds no
        // pointer to it and does nothing when it is missing.
        if (Object* field = Object::Find("InputField_Chat"))
          if (auto* chat = field->GetComponent<InputField>()) chat->ActivateInputField();
      });
  }
  for (const HudControl& control : HudControls::Vehicle())
    match.allHUDButtons.emplace_back(&ControlButton(tank->transform(), control)->gameObject());
  BuildVehicleIndicators(tank->transform());
  BuildJoystick(controls->transform());
  // The interaction prompt: child 0 the offered item's picture, child 1 its name.
  Image* prompt = Box(controls->transform(), "Button_Interact", kCentre, {0.f, -160.f}, {220.f, 48.f}, kPanel, true);
  // The prompt has a group of its own within the controls. Alphas of nested groups multiply, so it
  // shows just when both are above 0.
  prompt->gameObject().AddComponent<CanvasGroup>()->alpha = 0.f;
  // Picture first, label second: the prompt's parts are taken by child index.
  Box(prompt->transform(), "Interact Picture", kCentre, {-70.f, 0.f}, {64.f, 40.f}, Color(1.f, 1.f, 1.f, 1.f));
  Label(prompt->transform(), "Interact Label", 35.f, 0.f, 140.f, 40.f, 16);
}

void BuildMenuButton(GameManager& match, Transform& screen) {
  CanvasGroup* menu = Group(screen, "HUD_Menu");
  Ref<GameManager> owner = &match;
  // The kill feed covers 12 to 312 from the top in this same corner; at 322 the button stands 10
  // below it.
  Image* back = Box(menu->transform(), "Pause", kTopRight, {-12.f, -322.f}, {70.f, 30.f}, kPanel, true);
  auto* pause = back->gameObject().AddComponent<Button>();
  pause->targetGraphic = back;
  Label(back->transform(), "Pause Label", 0.f, 0.f, 70.f, 30.f, 14)->text = "MENU";
  pause->onClick.AddListener([owner] {
    if (GameManager* m = owner.get()) m->TogglePauseMenu();
  });
}
}  // namespace

// Builds the whole HUD for one match and stores the parts the controller needs in `match`. The
// builders after the aim mark share one screen canvas and place their elements on it.
void BuildHudCanvas(GameManager& match) {
  // The templates come first, because BuildScoreFeed already instantiates one of them while the
  // HUD is being built.
  HudTemplates::Register();
  // The aim mark makes a canvas of its own and so takes no parent from here.
  BuildAimMark();
  Transform& screen = MenuWidgets::ScreenCanvas("Canvas_Screen");
  screen.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = true;
  // The same vignette sprite serves the gun sight; here it is a faint shade at alpha 0.3.
  FullScreen(screen, "Vignette", HudTemplates::Vignette(), {0.f, 0.f, 0.f, 0.3f});
  BuildMarks(screen);
  BuildScoreBanner(match, screen);
  BuildKillFeed(match, screen);
  BuildScoreFeed(screen);
  BuildMinimap(match, screen);
  BuildVitals(screen);
  BuildChat(screen);
  BuildControls(match, screen);
  BuildMenuButton(match, screen);
  // The scoreboard button was wired earlier, in BuildControls. That works because its listener
  // reads match.scoreBoard when pressed and not when it is added.
  BuildScoreBoard(match, screen);
}
