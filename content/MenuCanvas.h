#pragma once
#include <optional>
#include <string_view>

class ClassAndLoadouts;
class MenuControl;

// The menu's panels by index: the main panel, the online tab, the match settings, the class
// and loadout editor (the close camera pose), the LAN list, the settings (where the ban-mark
// reset key works), the HUD layout editor, the web server list and the map library. Other
// indices are free for panels still to come.
enum class MenuPanel {
  main = 0,
  online = 1,
  match = 2,
  loadout = 3,
  lan = 4,
  settings = 6,
  hudEditor = 7,
  servers = 8,
  maps = 10
};
// The panel of a name as the client's command line gives it: "main", "online", "host",
// "loadout", "lan", "settings", "hud", "servers" or "maps".
std::optional<MenuPanel> MenuPanelNamed(std::string_view name);

// The menu's screen: every panel with its controls wired to the menu controller and the
// loadout editor, the connecting overlay, the kick or ban panel and the ad notice.
void BuildMenuCanvas(MenuControl& menu, ClassAndLoadouts& loadouts);
// The cards of the loadout editor and of the lists, registered with the other templates.
void RegisterMenuTemplates();
