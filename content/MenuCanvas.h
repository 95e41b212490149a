#pragma once
#include <optional>
#include <string_view>

class ClassAndLoadouts;
class MenuControl;

// The menu's panels by index: the main panel, the online tab, the match settings, the class
// and loadout editor (the close camera pose), the settings (where the ban-mark reset key
// works) and the HUD layout editor. Other indices are free for panels still to come.
enum class MenuPanel { main = 0, online = 1, match = 2, loadout = 3, settings = 6, hudEditor = 7 };
// The panel of a name as the client's command line gives it: "main", "online", "host",
// "loadout", "settings" or "hud".
std::optional<MenuPanel> MenuPanelNamed(std::string_view name);

// The menu's screen: every panel with its controls wired to the menu controller and the
// loadout editor, the connecting overlay and the kick or ban panel.
void BuildMenuCanvas(MenuControl& menu, ClassAndLoadouts& loadouts);
// The loadout editor's card, registered with the other templates.
void RegisterMenuTemplates();
