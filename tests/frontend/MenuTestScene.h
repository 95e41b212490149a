#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "frontend/MenuControl.h"

// An engine whose data folder lies in a fresh temporary home, so the editor maps folder is
// the test's own, and a menu controller on its own object.
struct MenuTestScene : ::testing::Test {
  Engine engine;
  std::filesystem::path home = std::filesystem::temp_directory_path() /
                               ("hedgerow-menu-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  MenuControl* menu = nullptr;

  void SetUp() override {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Data");
    Application::dataPath = (home / "Data").string();
    Application::persistentDataPath = (home / "persistent").string();
    menu = Object::Create("Menu")->AddComponent<MenuControl>();
  }
  void TearDown() override { std::filesystem::remove_all(home); }

  template <class T>
  static T* Child(Object& parent, const std::string& name) {
    Object* child = Object::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child->AddComponent<T>();
  }
};
