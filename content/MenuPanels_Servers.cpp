// The web server list and the LAN list: a card for each server, its join button usable once
// the list has found it joinable. The servers' own texts are shown as written.
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/MenuControl.h"
#include "frontend/MenuLanDiscovery.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kLeft{0.f, 0.5f};
constexpr Vector2 kRight{1.f, 0.5f};
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kTopLeft{0.f, 1.f};
// Also the grid cell of the server list, and the base of that list's width.
constexpr Vector2 kCardSize{704.f, 70.f};
constexpr Vector2 kBoxSize{760.f, 660.f};
constexpr float kBoxLeft = 480.f;

// Starts empty and shows formatting tags as plain characters, so a server cannot restyle the list
// through its name.
Text* PlainLabel(Transform& parent, Vector2 anchor, Vector2 position, Vector2 size, int fontSize, TextAnchor alignment) {
  Text* label = Label(parent, "", anchor, position, size, fontSize);
  label->alignment = alignment;
  label->supportRichText = false;
  return label;
}

// Gives a card without a parent. The name matters: the Servers and Lan panels build their prefabs
// from the same constants.
Object* Card(std::string_view name) {
  Object* card = Object::Create(name);
  card->AddComponent<Image>()->color = kField;
  RectTransform::Of(*card).SetSizeDelta(kCardSize);
  return card;
}

// Last of a card's parts; its label starts empty.
void JoinButton(Object& card, bool shown) {
  // Passing no callback leaves the button without a listener, and the empty caption makes a new
  // object name necessary.
  Button* join = TextButton(card.transform(), "", kRight, {-12.f, 0.f}, {150.f, 46.f}, {});
  join->gameObject().name = "Join Button";
  // A card starts with a button that cannot be pressed, so one that has not been looked at yet
  // cannot be joined by mistake.
  join->interactable = false;
  // The two kinds of card differ here: a server card shows its disabled button from the start, a
  // LAN row hides it altogether.
  join->gameObject().SetActive(shown);
}
}  // namespace

// The texts share the object name Label, so they are told apart by position: the wide left label,
// the narrow right one, the dim line at the bottom, then the button.
Object* MenuPanels::MakeServerCard() {
  Object* card = Card(SERVER_CARD);
  Transform& parts = card->transform();
  PlainLabel(parts, kTopLeft, {16.f, -6.f}, {420.f, 30.f}, 20, TextAnchor::MiddleLeft);
  PlainLabel(parts, kRight, {-176.f, 0.f}, {90.f, 30.f}, 20, TextAnchor::MiddleRight);
  Text* info = Label(parts, "", {0.f, 0.f}, {16.f, 6.f}, {500.f, 26.f}, 15);
  info->alignment = TextAnchor::MiddleLeft;
  info->color = kDim;
  JoinButton(*card, true);
  return card;
}

// Like the server card, but with three texts in a single line: one on the left and two on the
// right, the outer one in smaller type.
Object* MenuPanels::MakeLanRow() {
  Object* row = Card(LAN_ROW);
  Transform& parts = row->transform();
  PlainLabel(parts, kLeft, {16.f, 0.f}, {340.f, 40.f}, 20, TextAnchor::MiddleLeft);
  PlainLabel(parts, kRight, {-296.f, 0.f}, {90.f, 40.f}, 20, TextAnchor::MiddleRight);
  PlainLabel(parts, kRight, {-176.f, 0.f}, {110.f, 40.f}, 17, TextAnchor::MiddleRight);
  JoinButton(*row, false);
  return row;
}

CanvasGroup* MenuPanels::Servers(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Servers");
  Transform& inBox = TitledBox(*panel, menu, "SERVERS", kBoxLeft, kBoxSize);
  menu.serverListStatus = Label(inBox, "", kTop, {0.f, -84.f}, {700.f, 30.f}, 20);
  // The list is 704 + 24 = 728 wide; its viewport loses 16 and is 712, which leaves 8 to spare
  // beside the single column of cards.
  menu.serverListParent = &ScrollingCards(inBox, "Server List", kTop, {0.f, -120.f}, {kCardSize.x + 24.f, 520.f},
                                          kCardSize, 1);
  menu.serverCard = Prefab{std::string(SERVER_CARD)};
  return panel;
}

// Its group stays inactive until chosen, so the search runs only while the panel shows.
CanvasGroup* MenuPanels::Lan(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Lan");
  // Has to come before MenuLanDiscovery is added. On an active object the component could start
  // before its row template, parent and status label are set.
  panel->gameObject().SetActive(false);
  Transform& inBox = TitledBox(*panel, menu, "LAN GAMES", kBoxLeft, kBoxSize);
  Transform& rows = StretchedChild(inBox, "Lan List");
  auto* lan = panel->gameObject().AddComponent<MenuLanDiscovery>();
  lan->rowTemplate = Prefab{std::string(LAN_ROW)};
  Object* holder = Object::Create("Rows");
  // The false keeps the holder's placement relative to its new parent instead of preserving where
  // it stood in the world.
  holder->transform().SetParent(&rows, false);
  RectTransform& place = RectTransform::Of(*holder);
  // Both anchors lie on one point at the top centre, so the rows hang from there whatever the size
  // of the box. The holder has no layout group, unlike the server list, so nothing here spaces the
  // rows.
  place.SetAnchorMin(kTop);
  place.SetAnchorMax(kTop);
  place.SetAnchoredPosition({0.f, -150.f});
  lan->servers_parent = &holder->transform();
  lan->discoveryStatus = Label(inBox, "Looking for games on your network..", kTop, {0.f, -90.f}, {700.f, 30.f}, 20);
  return panel;
}
