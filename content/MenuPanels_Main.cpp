// The main panel: the title, the player's name, the way to every other panel, the versions,
// and a random community map that leads to the map library.
#include "content/MenuCanvas.h"
#include "content/MenuPanels.h"
#include "content/MenuWidgets.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "frontend/MenuControl.h"

namespace {
using namespace MenuWidgets;
constexpr Vector2 kTop{0.5f, 1.f};
constexpr Vector2 kBottom{0.5f, 0.f};
// The width also sizes the name field and the online button. The height plus a gap of 10 makes the
// step of 56 between the buttons built below.
constexpr Vector2 kButtonSize{340.f, 46.f};

// The online tab's button: its icon first, then its two lines of text, which a ban greys out
// and rewrites.
Button* OnlineTabButton(Transform& column, float y, MenuControl& menu) {
  Image* back = Box(column, "PLAY ONLINE Button", kTop, {0.f, y}, {kButtonSize.x, 64.f}, kButton);
  auto* button = back->gameObject().AddComponent<Button>();
  button->targetGraphic = back;
  Image* icon = Box(back->transform(), "Icon", {0.f, 0.5f}, {12.f, 0.f}, {36.f, 36.f}, kInk);
  icon->raycastTarget = false;
  // The holder keeps both lines in the button's second child, the title before the smaller line,
  // so code that reaches them by position depends on the order here.
  Transform& texts = StretchedChild(back->transform(), "Texts");
  Text* title = Label(texts, "PLAY ONLINE", {0.5f, 0.5f}, {24.f, 10.f}, {270.f, 30.f}, 24);
  title->alignment = TextAnchor::MiddleLeft;
  Text* line = Label(texts, "join a game by its address", {0.5f, 0.5f}, {24.f, -16.f}, {270.f, 22.f}, 14);
  line->alignment = TextAnchor::MiddleLeft;
  line->color = kDim;
  button->onClick.AddListener([&menu] { menu.SwitchMenu(static_cast<int>(MenuPanel::online)); });
  return button;
}
}  // namespace

// Builds the panel and hands the controller pointers to what it must update later. The listeners
// hold the controller by reference, so it has to outlive these buttons.
CanvasGroup* MenuPanels::Main(Transform& top, MenuControl& menu) {
  CanvasGroup* panel = Panel(top, "Main");
  Image* column = Box(panel->transform(), "Main Column", {0.f, 0.5f}, {40.f, 0.f}, {420.f, 690.f}, kPanel);
  Transform& inColumn = column->transform();
  Text* title = Label(inColumn, "<b>HEDGEROW</b>", kTop, {0.f, -24.f}, {400.f, 70.f}, 52);
  title->gameObject().AddComponent<Shadow>()->effectDistance = {2.f, -2.f};
  Label(inColumn, "<i>1944, somewhere in the bocage</i>", kTop, {0.f, -92.f}, {400.f, 28.f}, 18)->color = kDim;

  menu.userNameInput = Field(inColumn, "Name Field", kTop, {0.f, -136.f}, {kButtonSize.x, 44.f}, "your name");
  // The listener drops the text it is given, since ApplyUserName takes no argument. The controller
  // can reach the field through userNameInput, set just before.
  menu.userNameInput->onEndEdit.AddListener([&menu](const std::string&) { menu.ApplyUserName(); });

  menu.onlinePanelButton = OnlineTabButton(inColumn, -200.f, menu);
  const struct {
    const char* text;
    MenuPanel panel;
  } entries[] = {{"HOST A MATCH", MenuPanel::match},
                 {"LOADOUT", MenuPanel::loadout},
                 {"SETTINGS", MenuPanel::settings},
                 {"HUD LAYOUT", MenuPanel::hudEditor}};
  // With the step of 56 the four entries stand at -276, -332, -388 and -444, then EDITOR at -500
  // and QUIT at -556. A new entry in the table pushes the last two down by itself.
  float y = -276.f;
  for (const auto& entry : entries) {
    // A copy for the listener to keep: entry refers to an array that is gone once this function
    // returns.
    const MenuPanel to = entry.panel;
    TextButton(inColumn, entry.text, kTop, {0.f, y}, kButtonSize, [&menu, to] { menu.SwitchMenu(static_cast<int>(to)); });
    y -= kButtonSize.y + 10.f;
  }
  // Kept out of the table because this button and the next call something other than SwitchMenu.
  TextButton(inColumn, "EDITOR", kTop, {0.f, y}, kButtonSize, [&menu] { menu.LoadScene("Editor"); });
  y -= kButtonSize.y + 10.f;
  TextButton(inColumn, "QUIT", kTop, {0.f, y}, kButtonSize, [&menu] { menu.QuitGame(); });

  menu.mapPromo = MapPromotion(panel->transform());

  // Both version labels start empty and are written through these pointers. They are 22 high and
  // 24 apart, so their lines do not touch.
  menu.gameEngineVer = Label(inColumn, "", kBottom, {0.f, 38.f}, {400.f, 22.f}, 14);
  menu.gameVer = Label(inColumn, "", kBottom, {0.f, 14.f}, {400.f, 22.f}, 14);
  return panel;
}
