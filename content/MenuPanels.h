#pragma once

#include <string_view>

#include "engine/core/Vector2.h"

class Button;
class CanvasGroup;
class ClassAndLoadouts;
class MenuControl;
class Object;
class Transform;

// The builders of the menu's panels, one file each; every one returns the panel's fading
// group, named after the panel.
struct MenuPanels {
  static CanvasGroup* Main(Transform& top, MenuControl& menu);
  static CanvasGroup* Online(Transform& top, MenuControl& menu);
  static CanvasGroup* Match(Transform& top, MenuControl& menu);
  static CanvasGroup* Loadout(Transform& top, MenuControl& menu, ClassAndLoadouts& loadouts);
  static CanvasGroup* Settings(Transform& top, MenuControl& menu);
  static CanvasGroup* HudEditor(Transform& top, MenuControl& menu);
  static CanvasGroup* Lan(Transform& top, MenuControl& menu);
  static CanvasGroup* Servers(Transform& top, MenuControl& menu);
  static CanvasGroup* Maps(Transform& top, MenuControl& menu);
  // The main panel's button that keeps showing a random library map, out of view at first.
  static Button* MapPromotion(Transform& panel);

  // The cards the lists make, registered as templates.
  static constexpr std::string_view SERVER_CARD = "Menu_ServerCard";
  static constexpr std::string_view LAN_ROW = "Menu_LanRow";
  static constexpr std::string_view MAP_CARD = "Menu_MapCard";
  static Object* MakeServerCard();
  static Object* MakeLanRow();
  static Object* MakeMapCard();
  // The back button every panel but the main one has at its top left.
  static void BackButton(Transform& panel, MenuControl& menu);
  // A panel's box on the screen's left half, `left` from its edge, with the back button and
  // the title.
  static Transform& TitledBox(CanvasGroup& panel, MenuControl& menu, std::string_view title, float left, Vector2 size);
};
