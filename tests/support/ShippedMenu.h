#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/SettingsStore.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "frontend/GameSettings.h"
#include "frontend/MenuControl.h"

// The game's own scenes on one engine with a 1280 x 720 screen, scripted input and a fresh
// home folder, driven as a player drives them: by pointing at controls and clicking.
struct ShippedMenu : ::testing::Test {
  Engine engine;
  ScriptedInput& input = ScriptedInput::Install();
  std::filesystem::path home = std::filesystem::temp_directory_path() /
                               ("hedgerow-shipped-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());

  void SetUp() override {
    Screen::width = 1280;
    Screen::height = 720;
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Data");
    Application::dataPath = (home / "Data").string();
    Application::persistentDataPath = (home / "persistent").string();
    RegisterGameContent();
  }
  void TearDown() override { std::filesystem::remove_all(home); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f);
  }
  // Frames until `done` holds, at most `limit` of them.
  template <class Done>
  bool StepUntil(Done done, int limit = 600) {
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }
  // The start-up scene with the terms already accepted, then the menu, its panel shown.
  MenuControl& OpenMenu() {
    GameSettings::AcceptTerms.Write("true");
    SceneManager::LoadScene(0);
    EXPECT_TRUE(StepUntil([] { return MenuControl::Instance != nullptr; }));
    Step(20);
    return *MenuControl::Instance;
  }

  // A point of the active control of that name: (0, 0) its bottom left, (1, 1) its top right;
  // off screen, failing the test, when there is none.
  static Vector2 PointOn(const std::string& name, Vector2 fraction = {0.5f, 0.5f}) {
    Object* control = Object::Find(name);
    if (!control) {
      ADD_FAILURE() << "no active " << name;
      return {-100.f, -100.f};
    }
    const auto corners = RectTransform::Of(*control).GetScreenCorners();
    return corners[0] + Vector2((corners[2].x - corners[0].x) * fraction.x, (corners[2].y - corners[0].y) * fraction.y);
  }
  void Click(Vector2 point) {
    input.MoveMouseTo(point);
    Step();
    input.PressMouseButton(0);
    Step();
    input.ReleaseMouseButton(0);
    Step();
  }
  void Click(const std::string& name, Vector2 fraction = {0.5f, 0.5f}) { Click(PointOn(name, fraction)); }
  // Clicks a panel's button and lets the panel fade in.
  void Open(const std::string& button) {
    Click(button);
    Step(20);
  }
  void Type(const std::string& text) {
    input.Type(text);
    Step();
  }
};
