// The game's launches on the shipped scenes and the null backends, one engine each: a launch
// tells it has arrived only once what it was sent for stands, and that is what the client's
// screenshots wait for.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/GameLaunch.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/MenuControl.h"
#include "match/LoadingUI.h"
#include "soldier/PlayerControl.h"
#include "world/MapManager.h"

namespace {
namespace fs = std::filesystem;
constexpr float FRAME_SECONDS = 1.f / 30.f;
// Far more than any launch takes on the manual clock.
constexpr int MAX_FRAMES = 20000;

struct LaunchCase {
  const char* name;
  GameLaunch launch;
  // What must stand whenever the launch says it has arrived.
  std::function<bool()> standing;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

size_t MapObjects() { return MapManager::Instance ? MapManager::Instance->spawnedObjects.size() : 0; }

bool MapBuilt() {
  return PlayerControl::Local && PlayerControl::Local->doneLoadingMap && MapManager::Instance &&
         MapManager::Instance->flags.size() == 5;
}

bool HouseSelected() {
  const KorvEditorController* editor = KorvEditorController::Current();
  const auto* selected = editor ? editor->GetSelectedObject() : nullptr;
  return selected && selected->obj && selected->obj->name.starts_with("House_A") && MapObjects() > 100;
}

bool SettingsShown() {
  const MenuControl* menu = MenuControl::Instance;
  return menu && menu->currentMenu == static_cast<int>(MenuPanel::settings) &&
         menu->menus[static_cast<size_t>(MenuPanel::settings)]->alpha >= 1.f;
}

class GameLaunchArrival : public ::testing::TestWithParam<LaunchCase> {};

TEST_P(GameLaunchArrival, OnlyOnceWhatItWasSentForStands) {
  const LaunchCase& c = GetParam();
  const fs::path home = fs::temp_directory_path() / ("hedgerow-launch-" + std::string(c.name) + "-" +
                                                     std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::remove_all(home);
  Engine engine;
  Application::dataPath = (home / "Data").string();
  Application::persistentDataPath = (home / "persistent").string();
  // The host turns away a player without one.
  Application::deviceUniqueIdentifier = "0123456789abcdef0123456789abcdef";
  fs::create_directories(Application::dataPath);
  fs::create_directories(Application::persistentDataPath);

  // No one is there to press the terms panel's button.
  GameLaunch::AcceptTerms();
  c.launch.Start();
  int frames = 0;
  for (; frames < MAX_FRAMES && !GameLaunch::Arrived(); ++frames) engine.Frame(FRAME_SECONDS);
  ASSERT_TRUE(GameLaunch::Arrived()) << "after " << frames << " frames in " << SceneManager::GetActiveScene().name();
  EXPECT_TRUE(c.standing()) << "on arrival";
  EXPECT_FALSE(LoadingUI::Instance && LoadingUI::Instance->IsShowing());
  // Nothing of the launch goes on loading after it.
  const size_t objects = MapObjects();
  for (int i = 0; i < 60; ++i) engine.Frame(FRAME_SECONDS);
  EXPECT_TRUE(GameLaunch::Arrived());
  EXPECT_TRUE(c.standing());
  EXPECT_EQ(MapObjects(), objects);
  fs::remove_all(home);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, GameLaunchArrival,
    ::testing::Values(LaunchCase{"menu", {}, [] { return MenuControl::Instance && SceneManager::GetActiveScene().name() == "Menu"; }},
                      LaunchCase{"match", {.hostMatchOn = "Durareze"}, MapBuilt},
                      LaunchCase{"editor", {.editMap = "Durareze"}, HouseSelected},
                      LaunchCase{"settings", {.openPanel = MenuPanel::settings}, SettingsShown}),
    [](const ::testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });
}  // namespace
