#pragma once
// The shipped map editor scene on one engine with a scripted mouse and keyboard, in a home
// folder of its own (so the editor maps folder is the test's), with helpers to press its
// controls by name and to tap points of the world.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "content/GameScenes.h"
#include "editor/KorvEditorController.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/FrameLoop.h"
#include "world/MapFolder.h"
#include "world/MapManager.h"
#include "world/TerrainManager.h"

struct EditorTestScene : ::testing::Test {
  static constexpr float FRAME = 1.f / 60.f;

  Engine engine;
  std::filesystem::path home =
      std::filesystem::temp_directory_path() /
      ("hedgerow-editor-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ScriptedInput* input = nullptr;
  KorvEditorController* editor = nullptr;
  Vector2 pointer;

  void SetUp() override {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "Data");
    Application::dataPath = (home / "Data").string();
    Application::persistentDataPath = (home / "persistent").string();
    // The menu makes the editor maps folder before the editor can open.
    std::filesystem::create_directories(MapFolder::MapsFolder());
  }
  void TearDown() override { std::filesystem::remove_all(home); }

  // Loads the shipped editor scene and waits until its ground can be hit by rays.
  void OpenEditor() {
    RegisterGameContent();
    input = &ScriptedInput::Install();
    ASSERT_TRUE(SceneManager::LoadScene("Editor"));
    ASSERT_TRUE(Until([&] {
      editor = KorvEditorController::Current();
      const TerrainManager* terrain = TerrainManager::Instance;
      return editor && terrain && terrain->terrainMeshCol && terrain->terrainMeshCol->bakedMesh() &&
             !terrain->isBakingMeshCollision;
    }));
  }

  void Frames(int count, float seconds = FRAME) {
    for (int i = 0; i < count; ++i) engine.Frame(seconds);
  }
  // Frames until `done` holds; between frames the collision bake's worker gets a millisecond.
  bool Until(const std::function<bool()>& done, int maxFrames = 3000) { return FramesUntil(engine, done, maxFrames); }

  // The editor's view turns with every pointer move; the script puts the pointer on a point
  // with no movement left over, so that the view stays where the test aims.
  void PointAt(Vector2 screen) {
    input->MoveMouseTo(screen);
    input->MoveMouseBy(pointer - screen);
    pointer = screen;
  }
  void Tap(Vector2 screen) {
    PointAt(screen);
    input->PressMouseButton(0);
    Frames(1);
    input->ReleaseMouseButton(0);
    Frames(1);
  }
  // Presses the active control of that name.
  void Press(const std::string& name) {
    Object* control = Object::Find(name);
    ASSERT_TRUE(control) << name;
    const auto corners = RectTransform::Of(*control).GetScreenCorners();
    Tap((corners[0] + corners[2]) * 0.5f);
  }
  void DoubleTap(Vector3 world) {
    const Vector3 screen = editor->cam->WorldToScreenPoint(world);
    Tap(Vector2(screen.x, screen.y));
    Tap(Vector2(screen.x, screen.y));
  }
  Object* Selected() const { return editor->SelectedObject(); }
};
