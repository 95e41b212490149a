#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

// The progress of a background scene load. It holds at 0.9 while activation is not
// allowed; once allowed, the scene replaces the active one at the end of a frame.
struct AsyncOperation {
  float progress = 0.f;
  bool isDone = false;
  bool allowSceneActivation = true;
};

// Loads scenes of the build list by name or index. A load replaces the active scene at
// the end of the frame: its objects are destroyed (but those kept by DontDestroyOnLoad)
// and the new scene's builder makes its objects.
struct SceneManager {
  using Builder = std::function<void(Scene&)>;

  // The build list is shared by every peer of the process; register scenes at start-up.
  static void RegisterScene(int buildIndex, std::string_view name, Builder builder);
  static int sceneCountInBuildSettings();
  static std::string SceneNameAt(int buildIndex);

  static bool LoadScene(std::string_view name);
  static bool LoadScene(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static Scene& GetActiveScene();

  // Called after a scene's objects have woken.
  static int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  static void RemoveSceneLoadedListener(int id);

  // Runs a scene's builder into `scene`; for the engine's load.
  static void BuildScene(int buildIndex, Scene& scene);
};
