// The online tab: joining a game by its address, with the play energy that a join spends,
// and the ways to the server list, the LAN list and the map library.
#include "content/MenuCanvas.h"
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.f, 1.f};
constexpr Color kEnergy{1.f, 0.7f, 0.1f, 1.f};

// Children in the order the play-energy display reads them: the warning tint, the caption,
// the bolt icon and the count.
Button* PlayEnergyButton(Transform& parent) {
  Image* back = Box(parent, "Play Energy Button", kTopLeft, {40.f, -300.f}, {300.f, 56.f}, kField);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  // As large as the button but fully transparent, so a change of its colour is enough to show the
  // warning. Being the first child, it is drawn beneath the caption, the bolt and the count.
  Image* warning = Box(back->transform(), "Warning", kCentre, {0.f, 0.f}, {300.f, 56.f}, {0.f, 0.f, 0.f, 0.f});
  warning->raycastTarget = false;
  Text* caption = Label(back->transform(), "PLAY ENERGY", {0.f, 0.5f}, {62.f, 0.f}, {170.f, 40.f}, 18);
  caption->alignment = TextAnchor::MiddleLeft;
  Image* bolt = Box(back->transform(), "Bolt", {0.f, 0.5f}, {14.f, 0.f}, {34.f, 34.f}, kEnergy);
  bolt->raycastTarget = false;
  // The count starts empty and is aligned right, so it grows towards the caption as it gains
  // digits.
  Label(back->transform(), "", {1.f, 0.5f}, {-14.f, 0.f}, {70.f, 40.f}, 24)->alignment = TextAnchor::MiddleRight;
  return button;
}

// A button whose label is its second child.
Button* LabelSecondButton(Transform& parent, std::string_view name, Vector2 position, std::string_view text) {
  Image* back = Box(parent, name, kCentre, position, {260.f, 52.f}, kButton);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  // Has to be made before the label, which would otherwise become the first child.
  Box(back->transform(), "Bolt", {0.f, 0.5f}, {12.f, 0.f}, {24.f, 24.f}, kEnergy)->raycastTarget = false;
  Label(back->transform(), text, kCentre, {14.f, 0.f}, {220.f, 48.f}, 18);
  return button;
}

// A dim cover whose click closes it, over the two ways to more energy.
Object* PlayEnergyPanel(Transform& parent) {
  // Far larger than the 1280 by 720 that ScreenCanvas lays out for, so it reaches past the
  // screen's edges. It stays a raycast target and so keeps clicks from the panel beneath it.
  Image* cover = Box(parent, "Play Energy Panel", kCentre, {0.f, 0.f}, {4000.f, 4000.f}, {0.f, 0.f, 0.f, 0.7f});
  auto* close = cover->gameObject().AddComponent<Button>();
  close->targetGraphic = cover;
  Image* buttons = Box(cover->transform(), "Choices", kCentre, {0.f, 0.f}, {600.f, 200.f}, kPanel);
  // The buttons are 260 wide and centred at -140 and 140, which leaves 20 between them. They are
  // made before the sentence, so they are the first two children of Choices.
  LabelSecondButton(buttons->transform(), "Watch Ad Button", {-140.f, -30.f}, "WATCH AN AD");
  LabelSecondButton(buttons->transform(), "Wait Button", {140.f, -30.f}, "WAIT");
  Label(buttons->transform(), "Joining a game takes play energy.", kCentre, {0.f, 50.f}, {560.f, 40.f}, 20);
  // Built hidden; showing it takes no more than setting the object active.
  cover->gameObject().SetActive(false);
  return &cover->gameObject();
}
}  // namespace

// The panel itself goes under top like the others, and the controller gets pointers to the address
// field, the energy button and the energy panel.
CanvasGroup* MenuPanels::Online(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Online");
  Transform& inBox = TitledBox(*panel, menu, "PLAY ONLINE", 480.f, {760.f, 660.f});
  Text* heading = Label(inBox, "JOIN BY ADDRESS", kTopLeft, {40.f, -110.f}, {400.f, 30.f}, 20);
  heading->alignment = TextAnchor::MiddleLeft;
  heading->color = kDim;
  menu.ipInput = Field(inBox, "Address Field", kTopLeft, {40.f, -150.f}, {460.f, 48.f}, "address:port");
  // As with the player's name, the edited text is dropped here: ApplyIpAndPort takes no argument,
  // and the controller holds the field in ipInput.
  menu.ipInput->onEndEdit.AddListener([&menu](const std::string&) { menu.ApplyIpAndPort(); });
  TextButton(inBox, "JOIN", kTopLeft, {520.f, -150.f}, {200.f, 48.f}, [&menu] { menu.LocalJoin(); });
  menu.playChargeButton = PlayEnergyButton(inBox);
  Text* find = Label(inBox, "FIND A GAME OR A MAP", kTopLeft, {40.f, -390.f}, {400.f, 30.f}, 20);
  find->alignment = TextAnchor::MiddleLeft;
  find->color = kDim;
  const struct {
    const char* caption;
    MenuPanel panel;
  } ways[] = {{"SERVER LIST", MenuPanel::servers}, {"LAN GAMES", MenuPanel::lan}, {"MAP LIBRARY", MenuPanel::maps}};
  // The buttons stand at 40, 270 and 500. A step of 230 with a width of 220 leaves 10 between
  // neighbours.
  float x = 40.f;
  for (const auto& way : ways) {
    // Hides the outer panel inside the loop only, so the return below still gives the canvas
    // group. The listener keeps this number by value, as way ends with the loop.
    const int panel = static_cast<int>(way.panel);
    TextButton(inBox, way.caption, kTopLeft, {x, -430.f}, {220.f, 52.f}, [&menu, panel] { menu.SwitchMenu(panel); });
    x += 230.f;
  }
  // Placed under top, not under this panel, so the panel's own alpha does not fade it. Coming
  // after the panel among the children of top, it is drawn over it.
  menu.playChargePurchasePanel = PlayEnergyPanel(top);
  return panel;
}
