#include "apps/client/ClientViews.h"

#include <map>

#include "apps/client/EditorTerrainView.h"
#include "apps/client/EyeLevelView.h"
#include "apps/client/HudView.h"
#include "apps/client/SoldiersView.h"
#include "apps/client/TankView.h"
#include "apps/client/demo/DemoView.h"
#include "content/GameLaunch.h"
#include "frontend/MenuControl.h"

namespace {
// A view of the game itself: ready once the launch has got where it was sent.
ClientViews::View Launched(GameLaunch launch) {
  return {[launch] {
            launch.Start();
            return true;
          },
          GameLaunch::Arrived};
}

// A menu panel that shows what it loaded from the web once its first load has ended.
ClientViews::View Loaded(MenuPanel panel, bool (*loaded)(const MenuControl&)) {
  ClientViews::View view = Launched({.openPanel = panel});
  view.ready = [loaded] { return GameLaunch::Arrived() && MenuControl::Instance && loaded(*MenuControl::Instance); };
  return view;
}

const std::map<std::string, ClientViews::View, std::less<>>& Table() {
  static const std::map<std::string, ClientViews::View, std::less<>> table = {
      // Built whole in one go.
      {"demo",
       {[] {
          DemoView::Build();
          return true;
        },
        [] { return true; }}},
      {"menu", Launched({})},
      {"editor", Launched({.editMap = "Durareze"})},
      // A new map's ground sculpted and painted by scripted strokes, then saved.
      {"editor-terrain",
       {[] {
          EditorTerrainView{"Sculpted"}.Start();
          return true;
        },
        [] { return GameLaunch::Arrived() && EditorTerrainView::Done(); }}},
      {"match", Launched({.hostMatchOn = "Durareze"})},
      {"online", Launched({.openPanel = MenuPanel::online})},
      {"host", Launched({.openPanel = MenuPanel::match})},
      {"loadout", Launched({.openPanel = MenuPanel::loadout})},
      {"settings", Launched({.openPanel = MenuPanel::settings})},
      {"hud-editor", Launched({.openPanel = MenuPanel::hudEditor})},
      // A deployed soldier's HUD, with an enemy ahead and the feeds filled.
      {"hud",
       {[] {
          HudView::Start();
          return true;
        },
        [] { return GameLaunch::Arrived() && HudView::Shown(); }}},
      {"lan", Launched({.openPanel = MenuPanel::lan})},
      // The list's probes too have ended: the join buttons show what they will be.
      {"servers", Loaded(MenuPanel::servers,
                         [](const MenuControl& menu) { return !menu.serverListLoading && menu.serverListRefresh > 0.f; })},
      {"maps", Loaded(MenuPanel::maps, [](const MenuControl& menu) { return !menu.mapListLoaded; })},
      // Snow on the road into the village from the west, from a soldier's eyes.
      {"weather",
       {[] {
          EyeLevelView{"snow", {-100.f, 0.f, -7.f}, {-20.f, 0.f, -1.f}}.Start();
          return true;
        },
        [] { return GameLaunch::Arrived() && EyeLevelView::Standing(); }}},
      // Both nations' soldiers lined up before the "Blue" team base.
      {"soldiers",
       {[] {
          SoldiersView::Start();
          return true;
        },
        [] { return GameLaunch::Arrived() && SoldiersView::LinedUp(); }}},
      // A tanker's tank driven a few metres, from the driver's far view.
      {"tank",
       {[] {
          TankView::Start();
          return true;
        },
        [] { return GameLaunch::Arrived() && TankView::Shown(); }}},
      // The same line-up under the debug console: the log, the own player's box and labels.
      {"console",
       {[] {
          SoldiersView::Start(true);
          return true;
        },
        [] { return GameLaunch::Arrived() && SoldiersView::LinedUp(); }}},
  };
  return table;
}
}  // namespace

const ClientViews::View* ClientViews::Find(std::string_view name) {
  const auto& table = Table();
  const auto it = table.find(name);
  return it != table.end() ? &it->second : nullptr;
}

std::vector<std::string> ClientViews::Names() {
  std::vector<std::string> names;
  for (const auto& [name, view] : Table()) names.push_back(name);
  return names;
}
