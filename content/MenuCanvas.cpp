/*
 * Assembles the menu's screen on one canvas and ties its controls to the menu controller.
 * BuildMenuCanvas calls the builder of each panel, stores the result in the controller's list at
 * the panel's MenuPanel index, and then lays the hidden overlays over them. The cards are made
 * from templates by name, so RegisterMenuTemplates has to run before the first card is wanted. The
 * back button and titled box that the panel builders share are also defined here.
 */
#include "content/MenuCanvas.h"

#include <array>
#include <utility>

#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/ClassAndLoadouts.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr std::string_view kLoadoutCard = "Menu_LoadoutCard";

// Some names differ from the enum: "host" stands for match and "hud" for hudEditor. The size is
// written out, so a new entry needs the 9 raised as well.
constexpr std::array<std::pair<std::string_view, MenuPanel>, 9> kPanelNames = {{
    {"main", MenuPanel::main},
    {"online", MenuPanel::online},
    {"host", MenuPanel::match},
    {"loadout", MenuPanel::loadout},
    {"lan", MenuPanel::lan},
    {"settings", MenuPanel::settings},
    {"hud", MenuPanel::hudEditor},
    {"servers", MenuPanel::servers},
    {"maps", MenuPanel::maps},
}};

// Shown while a host or a join is under way, with the button that gives up.
void BuildConnectingOverlay(Transform& top, MenuControl& menu) {
  // Made far larger than a usual screen, so that it covers the panels whatever the aspect and
  // takes the presses meant for them.
  Image* overlay = Box(top, "Connecting Overlay", kCentre, {0.f, 0.f}, {4000.f, 4000.f}, {0.02f, 0.02f, 0.02f, 0.85f});
  menu.loadingPanel = &overlay->gameObject();
  Text* banner = Label(overlay->transform(), "CONNECTING...", kCentre, {0.f, 40.f}, {700.f, 70.f}, 44);
  banner->fontStyle = FontStyle::Bold;
  menu.loadingText = banner;
  // The action holds the controller by reference, as do the other buttons here, so the controller
  // must outlive the canvas.
  TextButton(overlay->transform(), "CANCEL", kCentre, {0.f, -60.f}, {220.f, 52.f}, [&menu] { menu.Disconnect(); });
  overlay->gameObject().SetActive(false);
}

// Built with blank texts and a button without an action. The controller gets pointers to all of
// them, so they can be filled in before the panel is shown.
void BuildErrorPanel(Transform& top, MenuControl& menu) {
  Image* error = Box(top, "Error Panel", kCentre, {0.f, 0.f}, {600.f, 220.f}, {0.25f, 0.06f, 0.05f, 0.95f});
  menu.errorPanel = &error->gameObject();
  menu.errorTitle = Label(error->transform(), "", kCentre, {0.f, 60.f}, {560.f, 50.f}, 32);
  menu.errorReason = Label(error->transform(), "", kCentre, {0.f, 0.f}, {560.f, 40.f}, 20);
  menu.errorButton = TextButton(error->transform(), "OK", kCentre, {0.f, -70.f}, {200.f, 52.f}, {});
  error->gameObject().SetActive(false);
}

// Shown while an ad is on its way; its first child holds the status label.
void BuildAdHeadsUp(Transform& top, MenuControl& menu) {
  Image* cover = Box(top, "Ad Heads Up", kCentre, {0.f, 0.f}, {4000.f, 4000.f}, {0.f, 0.f, 0.f, 0.6f});
  // No pointer to the label is kept, so it is reached through the cover's children: the notice
  // must stay the first of them.
  Image* notice = Box(cover->transform(), "Ad Notice", kCentre, {0.f, 0.f}, {420.f, 90.f}, kPanel);
  Label(notice->transform(), "Loading ad", kCentre, {0.f, 0.f}, {400.f, 60.f}, 26);
  cover->gameObject().SetActive(false);
  menu.adHeadsUp = &cover->gameObject();
}

// Makes a blank card: no picture, no caption and no action on its button. Whoever makes a card
// from the template has to supply them.
Object* MakeLoadoutCard() {
  Object* card = Object::Create(kLoadoutCard);
  auto* back = card->AddComponent<Image>();
  back->color = kField;
  RectTransform::Of(*card).SetSizeDelta({184.f, 112.f});
  auto* button = card->AddComponent<Button>();
  button->targetGraphic = back;
  Image* icon = Box(card->transform(), "Icon", {0.5f, 1.f}, {0.f, -8.f}, {150.f, 70.f}, kInk);
  icon->preserveAspect = true;
  // Lets a press on the picture go through to the card's background, the graphic that the button
  // uses.
  icon->raycastTarget = false;
  Label(card->transform(), "", {0.5f, 0.f}, {0.f, 4.f}, {176.f, 28.f}, 15);
  return card;
}
}  // namespace

// The match is exact, case included, so "Main" or an empty name gives nullopt and the caller must
// allow for that.
std::optional<MenuPanel> MenuPanelNamed(std::string_view name) {
  for (const auto& [panelName, panel] : kPanelNames)
    if (panelName == name) return panel;
  return std::nullopt;
}

void RegisterMenuTemplates() {
  // BuildMenuCanvas gives the loadout editor a prefab of this same name, so both must go on using
  // the one constant.
  Templates::Register(kLoadoutCard, MakeLoadoutCard);
  Templates::Register(MenuPanels::SERVER_CARD, MenuPanels::MakeServerCard);
  Templates::Register(MenuPanels::LAN_ROW, MenuPanels::MakeLanRow);
  Templates::Register(MenuPanels::MAP_CARD, MenuPanels::MakeMapCard);
}

void BuildMenuCanvas(MenuControl& menu, ClassAndLoadouts& loadouts) {
  Transform& top = ScreenCanvas("Canvas_Menu");

  // The indices have gaps and do not arrive in order, so the list grows to fit: settings, index 6,
  // comes after loadout, index 3, and takes the size from 4 to 7. At the end there are 11 entries,
  // of which 5 and 9 are empty, so code that walks the list must skip those.
  const auto place = [&menu](MenuPanel index, CanvasGroup* panel) {
    const size_t at = static_cast<size_t>(index);
    if (menu.menus.size() <= at) menu.menus.resize(at + 1);
    menu.menus[at] = panel;
  };
  place(MenuPanel::main, MenuPanels::Main(top, menu));
  place(MenuPanel::online, MenuPanels::Online(top, menu));
  place(MenuPanel::match, MenuPanels::Match(top, menu));
  place(MenuPanel::loadout, MenuPanels::Loadout(top, menu, loadouts));
  place(MenuPanel::settings, MenuPanels::Settings(top, menu));
  place(MenuPanel::hudEditor, MenuPanels::HudEditor(top, menu));
  place(MenuPanel::lan, MenuPanels::Lan(top, menu));
  place(MenuPanel::servers, MenuPanels::Servers(top, menu));
  place(MenuPanel::maps, MenuPanels::Maps(top, menu));
  // The first panel shows at once; the others fade in when chosen.
  menu.menus.front()->alpha = 1.f;
  loadouts.loadoutCard = Prefab{std::string(kLoadoutCard)};

  // Added after the panels because later children of a canvas are drawn over earlier ones; the ad
  // notice, added last, lies on top.
  BuildConnectingOverlay(top, menu);
  BuildErrorPanel(top, menu);
  BuildAdHeadsUp(top, menu);
}

// Leads to the main panel whichever panel was shown before, since no trail of visited panels is
// kept here.
void MenuPanels::BackButton(Transform& panel, MenuControl& menu) {
  TextButton(panel, "BACK", {0.f, 1.f}, {40.f, -30.f}, {140.f, 44.f},
             [&menu] { menu.SwitchMenu(static_cast<int>(MenuPanel::main)); });
}

// The box is anchored to the middle of the left edge and named after its panel. It is returned so
// that the caller can put its controls inside, beside the back button and the title, which are
// already there.
Transform& MenuPanels::TitledBox(CanvasGroup& panel, MenuControl& menu, std::string_view title, float left,
                                 Vector2 size) {
  Transform& box = Box(panel.transform(), panel.gameObject().name + " Box", {0.f, 0.5f}, {left, 0.f}, size, kPanel)
                       ->transform();
  BackButton(box, menu);
  Label(box, "<b>" + std::string(title) + "</b>", {0.5f, 1.f}, {0.f, -24.f}, {400.f, 50.f}, 34);
  return box;
}
