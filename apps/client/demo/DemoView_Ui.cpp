/*
 * Builds the demo's screen overlay under one canvas object: a title panel, a health bar, a radial
 * gauge, a tiled picture and a faded button. Most widgets come from PlaceUiChild, which takes a
 * parent, an anchor, an offset and a size; Label adds the text settings, and WholeSprite wraps a
 * generated texture for an Image. BuildCanvas runs straight down, and a container has to exist
 * before its children because they are placed on its transform.
 */
#include <memory>

#include "apps/client/demo/DemoTextures.h"
#include "apps/client/demo/DemoView.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/image/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UIOutline.h"

namespace {
std::shared_ptr<Sprite> WholeSprite(std::shared_ptr<Texture2D> texture) {
  // The size is read before the pointer is moved away in the next statement. The texture must not
  // be null.
  const Rect rect(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Sprite::Create(std::move(texture), rect);
}

// The label is returned so that the caller can set what is not a parameter here, such as alignment
// or a shadow.
Text* Label(Transform& parent, std::string_view text, Vector2 anchor, Vector2 position, Vector2 size, int fontSize,
            Color color) {
  Text* label = PlaceUiChild<Text>(parent, "Label", anchor, position, size);
  label->text = std::string(text);
  label->fontSize = fontSize;
  label->color = color;
  return label;
}
}  // namespace

void DemoView::BuildCanvas() {
  Object* root = Object::Create("Canvas");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280.f, 720.f};
  // At 1 the scale follows the height alone: a window 1440 high draws everything at twice its
  // size, whatever its width.
  scaler->matchWidthOrHeight = 1.f;
  Transform& top = root->transform();

  // Anchor (0, 1) is the upper left corner and y grows upwards, so the offset (24, -24) goes right
  // and down, into the screen.
  Image* panel = PlaceUiChild<Image>(top, "Title Panel", {0.f, 1.f}, {24.f, -24.f}, {520.f, 128.f});
  panel->color = {0.07f, 0.09f, 0.12f, 0.78f};
  Transform& inPanel = panel->transform();
  Text* title = Label(inPanel, "<b>Hedgerow</b> <color=#ffa500ff>engine demo</color>", {0.f, 1.f}, {20.f, -14.f},
                      {500.f, 56.f}, 36, Color::white);
  title->gameObject().AddComponent<Shadow>()->effectDistance = {2.f, -2.f};
  Label(inPanel,
        "<i>terrain, props, instancing, render texture and UI</i>\n<size=15><color=silver>F3 shows frame "
        "statistics</color></size>",
        {0.f, 1.f}, {22.f, -72.f}, {480.f, 50.f}, 18, {0.85f, 0.87f, 0.9f, 1.f});

  Image* barBack = PlaceUiChild<Image>(top, "Health Back", {0.f, 0.f}, {24.f, 24.f}, {320.f, 30.f});
  barBack->color = {0.05f, 0.05f, 0.05f, 0.8f};
  // Offset 3 and size 314 by 24 leave a dark rim on each side: 3 + 314 + 3 = 320 and 3 + 24 + 3 =
  // 30.
  Image* bar = PlaceUiChild<Image>(barBack->transform(), "Health", {0.f, 0.f}, {3.f, 3.f}, {314.f, 24.f});
  bar->color = kBarColor;
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // The number in the label below is fixed text, so it has to change together with this fraction.
  bar->SetFillAmount(0.65f);
  Label(barBack->transform(), "HEALTH 65", {0.f, 0.f}, {10.f, 3.f}, {300.f, 24.f}, 16, Color::white)->alignment =
      TextAnchor::MiddleLeft;

  Image* radial = PlaceUiChild<Image>(top, "Capture", {1.f, 0.f}, {-30.f, 30.f}, {140.f, 140.f});
  radial->sprite = WholeSprite(DemoTextures::Disc(128));
  radial->color = kRadialColor;
  radial->type = Image::Type::Filled;
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = 2;
  // A fill of 0.7 covers 252 of the 360 degrees.
  radial->SetFillAmount(0.7f);
  Image* badge = PlaceUiChild<Image>(radial->transform(), "Roundel", {0.5f, 0.5f}, {0.f, 0.f}, {70.f, 56.f});
  badge->sprite = WholeSprite(DemoTextures::Roundel(64));
  // The box is 70 by 56; a square picture is fitted into it as 56 by 56 instead of being
  // stretched.
  badge->preserveAspect = true;

  RawImage* picture = PlaceUiChild<RawImage>(top, "Checker Picture", {1.f, 1.f}, {-24.f, -24.f}, {120.f, 120.f});
  picture->texture = DemoTextures::Checker(32, 4, {0.9f, 0.85f, 0.3f, 1.f}, {0.2f, 0.25f, 0.5f, 1.f});
  picture->uvRect = {0.f, 0.f, 2.f, 2.f};
  UIOutline* outline = picture->gameObject().AddComponent<UIOutline>();
  outline->effectColor = {0.f, 0.f, 0.f, 1.f};
  outline->effectDistance = {3.f, 3.f};

  Object* group = Object::Create("Faded Button");
  group->transform().SetParent(&top, false);
  RectTransform& groupRect = RectTransform::Of(*group);
  // With both anchors on the same point, the size delta is the button's size itself and not an
  // addition to a stretched width.
  groupRect.SetAnchorMin({0.5f, 0.f});
  groupRect.SetAnchorMax({0.5f, 0.f});
  groupRect.SetSizeDelta({220.f, 64.f});
  groupRect.SetAnchoredPosition({0.f, 70.f});
  // The group's alpha fades the frame and its text together, so neither colour needs changing.
  group->AddComponent<CanvasGroup>()->alpha = 0.85f;
  Image* button = group->AddComponent<Image>();
  auto frame = DemoTextures::Frame(48, 8);
  button->sprite = Sprite::Create(frame, Rect(0.f, 0.f, 48.f, 48.f));
  // Of the 48 pixels, 12 on each side stay unstretched and the middle 24 take up the button's
  // length.
  button->sprite->border = {12.f, 12.f, 12.f, 12.f};
  button->type = Image::Type::Sliced;
  Text* deploy =
      Label(group->transform(), "DEPLOY", {0.5f, 0.5f}, {0.f, 0.f}, {220.f, 64.f}, 28, {0.2f, 0.16f, 0.1f, 1.f});
  deploy->alignment = TextAnchor::MiddleCenter;
  deploy->fontStyle = FontStyle::Bold;
}
