// The HUD's templates (feed lines, the score feed's line, the score board's row, the minimap's
// markers), its drawn pictures and the name label over a player's soldier.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "content/HudCanvas.h"
#include "content/IconPainter.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "match/KillFeedObject.h"
#include "match/MinimapObject.h"
#include "match/PlayerListObject.h"
#include "soldier/PlayerHUD.h"
#include "world/FlagUI.h"

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kLeft{0.f, 0.5f};
constexpr Vector2 kRight{1.f, 0.5f};
const Color kInk{0.95f, 0.93f, 0.86f, 1.f};
const Color kLineBack{0.f, 0.f, 0.f, 0.35f};
constexpr Vector2 kFeedLine{420.f, 22.f};
// The name label's canvas, in its own units before the HUD scales it down to metres.
constexpr Vector2 kLabelSize{300.f, 80.f};
constexpr float kLabelHeight = 2.2f;

// Starts a template with a fixed size and no parent; each maker then hangs its parts below it.
Object* Root(std::string_view name, Vector2 size) {
  Object* root = Object::Create(name);
  RectTransform::Of(*root).SetSizeDelta(size);
  return root;
}

// Pictures ignore the pointer, so they cannot take a touch meant for the controls. A null sprite
// is allowed, as the line backs show.
Image* Picture(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size,
               std::shared_ptr<Sprite> sprite, Color color) {
  Image* image = PlaceUiChild<Image>(parent, name, anchor, position, size);
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// The parts sit side by side round the centre of the 420-wide line: killer -210 to -40, weapon -36
// to 16, headshot 22 to 34, victim 40 to 210. Widening one part means moving its neighbours.
Object* MakeKillFeedLine() {
  Object* root = Root(HudTemplates::KILL_FEED_LINE, kFeedLine);
  Transform& in = root->transform();
  Picture(in, "Feed Back", kCentre, Vector2::zero, kFeedLine, nullptr, kLineBack);
  auto* line = root->AddComponent<KillFeedObject>();
  line->_murderer = HudTemplates::Label(in, "Feed Killer", 0.f, 0.f, 170.f, 22.f, 15);
  // Label centres its text, so the killer is turned to the right and the victim to the left; names
  // of any length then stay close to the weapon between them.
  line->_murderer->alignment = TextAnchor::MiddleRight;
  line->_murderer->rectTransform().SetAnchoredPosition({-125.f, 0.f});
  line->_gunImg = Picture(in, "Feed Weapon", kCentre, {-10.f, 0.f}, {52.f, 19.f}, nullptr, kInk);
  line->_gunImg->preserveAspect = true;
  line->_headshot = Picture(in, "Feed Headshot", kCentre, {28.f, 0.f}, {12.f, 12.f}, HudTemplates::Disc(),
                            {0.95f, 0.25f, 0.2f, 1.f});
  line->_target = HudTemplates::Label(in, "Feed Victim", 0.f, 0.f, 170.f, 22.f, 15);
  line->_target->alignment = TextAnchor::MiddleLeft;
  line->_target->rectTransform().SetAnchoredPosition({125.f, 0.f});
  return root;
}

Object* MakeChatFeedLine() {
  Object* root = Root(HudTemplates::CHAT_FEED_LINE, kFeedLine);
  Transform& in = root->transform();
  Picture(in, "Feed Back", kCentre, Vector2::zero, kFeedLine, nullptr, kLineBack);
  // The text is 12 narrower than the back, which leaves 6 free at each end.
  Text* chat = HudTemplates::Label(in, "Feed Chat", 0.f, 0.f, kFeedLine.x - 12.f, kFeedLine.y, 15);
  chat->alignment = TextAnchor::MiddleLeft;
  chat->supportRichText = true;
  // The chat line uses the same component as the kill line but fills only _chat, leaving the
  // killer, weapon and victim fields unset.
  root->AddComponent<KillFeedObject>()->_chat = chat;
  return root;
}

Object* MakeScoreFeedLine() {
  Object* root = Root(HudTemplates::SCORE_FEED_LINE, {320.f, 18.f});
  auto* text = root->AddComponent<Text>();
  text->fontSize = 15;
  text->fontStyle = FontStyle::Bold;
  // The alpha starts at 0, so a fresh line is invisible until its user raises it.
  text->color = {1.f, 0.86f, 0.45f, 0.f};
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  root->AddComponent<Shadow>()->effectDistance = {1.f, -1.f};
  return root;
}

// The row stretches across its column from the top; the board places it down the column.
Object* MakeScoreBoardRow() {
  Object* root = Object::Create(HudTemplates::SCORE_BOARD_ROW);
  RectTransform& rect = RectTransform::Of(*root);
  rect.SetAnchorMin({0.f, 1.f});
  rect.SetAnchorMax({1.f, 1.f});
  rect.SetPivot({0.5f, 1.f});
  // The anchors already span the column, so a width delta of 0 means exactly the column's width;
  // only the height of 10 is absolute.
  rect.SetSizeDelta({0.f, 10.f});
  auto* row = root->AddComponent<PlayerListObject>();
  row->_rect = &rect;
  row->_gameObject = root;
  row->_img = root->AddComponent<Image>();
  row->_img->raycastTarget = false;
  // Cells are anchored to the row's left or right edge, so a wider column only opens the gap
  // between the name and the numbers. Overflow keeps long text on one line instead of wrapping it
  // out of the 10-high row.
  const auto cell = [&](std::string_view name, Vector2 anchor, float x, float width, TextAnchor align) {
    Text* text = PlaceUiChild<Text>(root->transform(), name, anchor, {x, 0.f}, {width, 10.f});
    text->fontSize = 8;
    text->color = kInk;
    text->alignment = align;
    text->raycastTarget = false;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    return text;
  };
  row->_count = cell("Row Rank", kLeft, 8.f, 24.f, TextAnchor::MiddleRight);
  row->_name = cell("Row Name", kLeft, 40.f, 220.f, TextAnchor::MiddleLeft);
  row->_kills = cell("Row Kills", kRight, -150.f, 30.f, TextAnchor::MiddleCenter);
  row->_deaths = cell("Row Deaths", kRight, -95.f, 30.f, TextAnchor::MiddleCenter);
  row->_latency = cell("Row Latency", kRight, -20.f, 50.f, TextAnchor::MiddleCenter);
  return root;
}

Object* MakeMinimapMarker() {
  Object* root = Root(HudTemplates::MINIMAP_MARKER, {7.f, 7.f});
  auto* image = root->AddComponent<Image>();
  image->sprite = HudTemplates::Disc();
  image->raycastTarget = false;
  // myFlag is left unset here; the flag's marker below fills it.
  auto* marker = root->AddComponent<MinimapObject>();
  marker->myRect = &RectTransform::Of(*root);
  marker->myImage = image;
  return root;
}

// A flag's marker: its holder's colour, the capture fill over it and its name.
Object* MakeMinimapFlagMarker() {
  Object* root = Root(HudTemplates::MINIMAP_FLAG_MARKER, {14.f, 14.f});
  auto* holder = root->AddComponent<Image>();
  holder->sprite = HudTemplates::Disc();
  holder->raycastTarget = false;
  // At 10 across on a 14-wide disc, the fill leaves a rim of 2 in which the holder's colour still
  // shows when the fill is complete.
  Image* fill = Picture(root->transform(), "Flag Fill", kCentre, Vector2::zero, {10.f, 10.f}, HudTemplates::Disc(),
                        Color::white);
  fill->type = Image::Type::Filled;
  Text* name = HudTemplates::Label(root->transform(), "Flag Name", 0.f, 0.f, 14.f, 14.f, 9);
  name->fontStyle = FontStyle::Bold;
  auto* flag = root->AddComponent<FlagUI>();
  flag->_rect = &RectTransform::Of(*root);
  flag->canvasGroup = root->AddComponent<CanvasGroup>();
  flag->fill = fill;
  flag->mainCol = holder;
  flag->_name = name;
  // Both components work on the same rect and the same holder image, so a change made through one
  // is seen by the other. The flag's _rect must be set before it is read here.
  auto* marker = root->AddComponent<MinimapObject>();
  marker->myRect = flag->_rect;
  marker->myImage = holder;
  marker->myFlag = flag;
  return root;
}

// Eases from 0 at `from` to 1 at `to`, flat at both ends and clamped outside. Halfway gives 0.5:
// for 0.8 to 1 and x = 0.9, t is 0.5 and the result 0.25 * 2. The two bounds must differ, since
// their distance is the divisor.
float SmoothStep(float from, float to, float x) {
  const float t = Mathf::Clamp01((x - from) / (to - from));
  return t * t * (3.f - 2.f * t);
}

// A white picture whose alpha is `alpha(x, y)` over -1..1 on both axes.
std::shared_ptr<Sprite> Painted(const std::string& name, int size, float (*alpha)(float x, float y)) {
  // The name is the key in the bank: a second call with a known name returns the first picture and
  // ignores size and alpha, so each picture needs its own name. The painter runs while the bank's
  // lock is held and must not ask the bank for anything.
  return IconBank::SpriteOf(name, [size, alpha, name] {
    auto texture = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32, false);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        // Samples at pixel centres, which keeps the picture symmetric: with size 32 the first
        // column gives -0.96875 and the last 0.96875.
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
        texture->SetPixel(x, y, Color(1.f, 1.f, 1.f, alpha(u, v)));
      }
    texture->name = name;
    // Clamping stops filtering at the border from mixing in pixels of the opposite edge.
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->Apply();
    return texture;
  });
}
}  // namespace

namespace HudTemplates {
void Register() {
  static std::once_flag once;
  // Repeated calls do nothing, and a caller on another thread waits until the first registration
  // is done. The makers are passed as functions, not as built objects.
  std::call_once(once, [] {
    Templates::Register(KILL_FEED_LINE, MakeKillFeedLine);
    Templates::Register(CHAT_FEED_LINE, MakeChatFeedLine);
    Templates::Register(SCORE_FEED_LINE, MakeScoreFeedLine);
    Templates::Register(SCORE_BOARD_ROW, MakeScoreBoardRow);
    Templates::Register(MINIMAP_MARKER, MakeMinimapMarker);
    Templates::Register(MINIMAP_FLAG_MARKER, MakeMinimapFlagMarker);
  });
}

Text* Label(Transform& parent, std::string_view name, float x, float y, float width, float height, int fontSize) {
  return Label(parent, name, kCentre, {x, y}, {width, height}, fontSize);
}

Text* Label(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size, int fontSize) {
  Text* label = PlaceUiChild<Text>(parent, name, anchor, position, size);
  label->fontSize = fontSize;
  label->color = kInk;
  label->alignment = TextAnchor::MiddleCenter;
  label->raycastTarget = false;
  // The shadow falls one unit right and down, which keeps the pale text legible on a bright
  // background.
  label->gameObject().AddComponent<Shadow>()->effectDistance = {1.f, -1.f};
  return label;
}

// Dark towards the screen's edges.
std::shared_ptr<Sprite> Vignette() {
  // Clear up to radius 0.6, about 0.39 at the middle of an edge and about 0.85 in the corners. The
  // picture itself is white, so the darkness has to come from the image's colour.
  return Painted("HUD_Vignette", 128, [](float x, float y) { return SmoothStep(0.6f, 1.45f, std::hypot(x, y)) * 0.85f; });
}

// An arc at the top, pointing where the hit came from once turned.
std::shared_ptr<Sprite> HitIndicator() {
  return Painted("HUD_HitIndicator", 256, [](float x, float y) {
    const float r = std::hypot(x, y);
    // With x given first, atan2 measures the angle from straight up rather than from the right.
    // The arc is full within 0.2 radians of the top and gone at 0.42, while the band fades out
    // 0.05 either side of radius 0.86.
    const float fromUp = std::abs(std::atan2(x, y));
    const float band = 1.f - SmoothStep(0.f, 0.05f, std::abs(r - 0.86f));
    return band * (1.f - SmoothStep(0.2f, 0.42f, fromUp));
  });
}

// Four short strokes round the centre.
std::shared_ptr<Sprite> HitCrosshair() {
  return Painted("HUD_HitCrosshair", 64, [](float x, float y) {
    const float r = std::hypot(x, y);
    // This is the distance to the nearer diagonal; taking absolute values folds the four quarters
    // into one test. (0.5, 0.5) lies on a stroke, while (0.5, 0) is about 0.35 away and stays
    // clear.
    const float offDiagonal = std::abs(std::abs(x) - std::abs(y)) / std::sqrt(2.f);
    return r > 0.35f && r < 0.95f && offDiagonal < 0.08f ? 1.f : 0.f;
  });
}

std::shared_ptr<Sprite> Arrow() {
  return Painted("HUD_Arrow", 32, [](float x, float y) {
    // The half width shrinks from 0.85 at the base to 0 at the tip. The last condition cuts a
    // notch 0.5 wide out of the base below y = -0.35.
    const float half = (0.9f - y) * 0.5f;
    return y > -0.8f && y < 0.9f && std::abs(x) < half && !(y < -0.35f && std::abs(x) < 0.25f) ? 1.f : 0.f;
  });
}

// A wedge from the bottom centre upward.
std::shared_ptr<Sprite> ViewCone() {
  return Painted("HUD_ViewCone", 128, [](float x, float y) {
    // Height is rescaled to 0..1 while x keeps -1..1, so the limit of 0.6 looks narrower on the
    // picture, about 19 degrees to each side. Opacity falls with height: halfway up it is 0.5.
    const float up = (y + 1.f) * 0.5f;
    const float fromUp = std::abs(std::atan2(x, up));
    return up > 0.f && fromUp < 0.6f ? 1.f - up : 0.f;
  });
}

std::shared_ptr<Sprite> Disc() {
  // Solid to 0.8 of the radius, then a soft rim about 3 pixels wide that hides the steps of a
  // small picture.
  return Painted("HUD_Disc", 32, [](float x, float y) { return 1.f - SmoothStep(0.8f, 1.f, std::hypot(x, y)); });
}
}  // namespace HudTemplates

void AddNameLabel(Object& player) {
  auto* hud = player.GetComponent<PlayerHUD>();
  Object* holder = Object::Create("NameLabel");
  // The label is a child of the player and follows it; the local values below are relative to the
  // player's origin.
  holder->transform().SetParent(&player.transform(), false);
  holder->transform().SetLocalPosition({0.f, kLabelHeight, 0.f});
  // At this scale the 300 x 80 canvas measures 3 x 0.8 in the player's units.
  holder->transform().SetLocalScale(Vector3::one * 0.01f);
  holder->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  RectTransform::Of(*holder).SetSizeDelta(kLabelSize);
  Object* label = PlaceUiObject(holder->transform(), "Label", kCentre, Vector2::zero, kLabelSize);
  auto* group = label->AddComponent<CanvasGroup>();
  // One group fades the bar, name and class picture together.
  group->alpha = 0.f;
  group->blocksRaycasts = false;
  Image* bar = Picture(label->transform(), "Label Bar", kCentre, {0.f, -18.f}, {90.f, 12.f}, nullptr, Color::white);
  Text* name = HudTemplates::Label(label->transform(), "Label Name", 0.f, 14.f, kLabelSize.x, 40.f, 30);
  auto* role = PlaceUiChild<RawImage>(label->transform(), "Label Class", kCentre, {-66.f, -18.f}, {28.f, 28.f});
  role->raycastTarget = false;
  // The label is hidden twice, by the inactive holder and by the group's zero alpha, and both must
  // change before it shows.
  holder->SetActive(false);
  // A player without a PlayerHUD still gets the label, but nothing is wired to it and it stays
  // hidden.
  if (!hud) return;
  hud->playerLabel = group;
  hud->playerLabelImg = bar;
  hud->playerLabelName = name;
  hud->playerLabelClass = role;
}
