// The community map library: a card for each map with its thumbnail, download count, size,
// download button and progress, the links to the community's pages, and the main panel's
// promotion of a random library map. The service's texts are shown as written.
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kLeft{0.f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Vector2 kTopRight{1.f, 1.f};
constexpr Vector2 kBottomRight{1.f, 0.f};
constexpr Vector2 kBottom{0.5f, 0.f};
// Also the cell size of the map list's grid, so a card and its cell stay equal when this changes.
constexpr Vector2 kCardSize{352.f, 150.f};
constexpr Vector2 kThumbnail{150.f, 100.f};
// A thumbnail not fetched yet.
constexpr Color kNoPicture{0.22f, 0.23f, 0.19f, 1.f};
constexpr Color kDownloaded{0.35f, 0.7f, 0.3f, 1.f};

// The placeholder colour is only a start: whoever needs another sets it after the call, as
// MakeMapCard does for its mark.
RawImage* Picture(Transform& parent, std::string_view name, Vector2 anchor, Vector2 position, Vector2 size) {
  RawImage* picture = PlaceUiChild<RawImage>(parent, name, anchor, position, size);
  picture->color = kNoPicture;
  picture->raycastTarget = false;
  return picture;
}
}  // namespace

// Builds a card that has no parent yet, under the name the Maps panel puts into menu.mapCard. Both
// texts get the object name Label, so only their order tells them apart: the dim text is made
// before the bold name, although it stands lower on the card.
Object* MenuPanels::MakeMapCard() {
  Object* card = Object::Create(MAP_CARD);
  card->AddComponent<Image>()->color = kField;
  RectTransform::Of(*card).SetSizeDelta(kCardSize);
  Transform& parts = card->transform();
  Picture(parts, "Thumbnail", kTopLeft, {10.f, -10.f}, kThumbnail);
  // Made before the two texts so that it is drawn beneath them.
  Box(parts, "Shade", kTopRight, {-8.f, -8.f}, {178.f, 102.f}, kPanel)->raycastTarget = false;
  Text* text = Label(parts, "", kTopRight, {-12.f, -44.f}, {170.f, 60.f}, 14);
  text->alignment = TextAnchor::UpperLeft;
  text->color = kDim;
  // With rich text on, formatting tags in a text from the service would restyle it instead of
  // being shown.
  text->supportRichText = false;
  Text* name = Label(parts, "", kTopRight, {-12.f, -10.f}, {170.f, 32.f}, 20);
  name->alignment = TextAnchor::MiddleLeft;
  name->fontStyle = FontStyle::Bold;
  name->supportRichText = false;
  // Fully transparent: it only gives the count a parent with a name of its own.
  Image* downloads = Box(parts, "Downloads", {0.f, 0.f}, {10.f, 8.f}, {150.f, 26.f}, {0.f, 0.f, 0.f, 0.f});
  downloads->raycastTarget = false;
  Label(downloads->transform(), "", kLeft, {0.f, 0.f}, {150.f, 26.f}, 15)->alignment = TextAnchor::MiddleLeft;
  // The empty callback makes TextButton add no listener, so a click does nothing until one is
  // added. The empty caption would leave the object with a bare " Button" as its name, hence the
  // new name on the next line.
  Button* download = TextButton(parts, "", kBottomRight, {-10.f, 8.f}, {170.f, 30.f}, {});
  download->gameObject().name = "Download Button";
  Image* bar = Box(parts, "Progress", kBottom, {0.f, 0.f}, {kCardSize.x, 4.f}, kFill);
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // A fill of 0 hides the bar while nothing is loading; at 0.5 it would cover 176 of the card's
  // 352 units.
  bar->SetFillAmount(0.f);
  bar->raycastTarget = false;
  RawImage* mark = Picture(parts, "Downloaded", kBottomRight, {-10.f, 8.f}, {30.f, 30.f});
  mark->color = kDownloaded;
  // Switches off the picture alone, not its object. The mark has the same corner and offset as the
  // download button, so the two are not meant to show together.
  mark->SetEnabled(false);
  return card;
}

CanvasGroup* MenuPanels::Maps(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Maps");
  Transform& inBox = TitledBox(*panel, menu, "MAP LIBRARY", 480.f, {760.f, 660.f});
  menu.mapListStatus = Label(inBox, "", kTop, {0.f, -84.f}, {700.f, 30.f}, 20);
  // The list is 2 * 352 + 32 = 736 wide. ScrollingCards takes 16 off for its viewport, leaving
  // 720, and two cards with the 8 between them need 712.
  menu.mapListParent =
      &ScrollingCards(inBox, "Map List", kTop, {0.f, -120.f}, {2.f * kCardSize.x + 32.f, 460.f}, kCardSize, 2);
  // The prefab is found by name, so this must stay the name that MakeMapCard gives its card.
  menu.mapCard = Prefab{std::string(MAP_CARD)};
  const struct {
    const char* caption;
    const char* id;
    float x;
  } links[] = {{"COMMUNITY CHAT", "discord", -180.f}, {"VIDEOS", "videos", 180.f}};
  for (const auto& link : links) {
    const std::string id = link.id;
    TextButton(inBox, link.caption, kBottom, {link.x, 24.f}, {300.f, 46.f}, [&menu, id] { menu.OpenSocial(id); });
  }
  return panel;
}

Button* MenuPanels::MapPromotion(Transform& panel) {
  // The offset of 200 to the right is larger than the width of 190, so wherever the pivot lies the
  // button starts wholly beyond the panel's right edge. It has to be moved left to be seen.
  Image* back = Box(panel, "Map Promotion", kTopRight, {200.f, -80.f}, {190.f, 150.f}, kField);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  Picture(back->transform(), "Thumbnail", kTop, {0.f, -8.f}, {174.f, 112.f});
  Label(back->transform(), "COMMUNITY MAP", kBottom, {0.f, 2.f}, {190.f, 26.f}, 15);
  return button;
}
