#pragma once

class MenuControl;

// The menu's screen: the title, the name and address fields, the host and join buttons, the
// version label and the kick or ban panel, wired to the menu controller.
void BuildMenuCanvas(MenuControl& menu);
