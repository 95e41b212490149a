/*
 * Maps build indices to scene names and builders, and passes load requests to the current engine.
 * The build list is shared by the process under one mutex, while loads, the active scene and
 * listeners belong to Engine::Current(). Loading by name first resolves the name to an index;
 * BuildScene later looks up the builder by that index.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
struct BuildEntry {
  std::string name;
  SceneManager::Builder builder;
};
std::mutex buildListMutex;
std::map<int, BuildEntry>& BuildList() {
  static std::map<int, BuildEntry> list;
  return list;
}

// Returns -1 for an unknown name; if two scenes share a name, the lowest index wins. It takes the
// mutex itself, so a caller must not already hold it.
int IndexOf(std::string_view name) {
  std::lock_guard lock(buildListMutex);
  for (const auto& [index, entry] : BuildList())
    if (entry.name == name) return index;
  return -1;
}
}  // namespace

void SceneManager::RegisterScene(int buildIndex, std::string_view name, Builder builder) {
  std::lock_guard lock(buildListMutex);
  // Registering an index again replaces its scene.
  BuildList()[buildIndex] = {std::string(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() {
  std::lock_guard lock(buildListMutex);
  // One past the highest index, not the number of entries: scenes 0 and 5 give 6, and SceneNameAt
  // returns an empty string for the gaps.
  return BuildList().empty() ? 0 : BuildList().rbegin()->first + 1;
}

std::string SceneManager::SceneNameAt(int buildIndex) {
  std::lock_guard lock(buildListMutex);
  auto it = BuildList().find(buildIndex);
  return it == BuildList().end() ? std::string() : it->second.name;
}

void SceneManager::BuildScene(int buildIndex, Scene& scene) {
  Builder builder;
  {
    std::lock_guard lock(buildListMutex);
    auto it = BuildList().find(buildIndex);
    // The builder is copied so that it can run after the lock is released; run under the lock, a
    // builder that called back into the build list would deadlock on the non-recursive mutex.
    if (it != BuildList().end()) builder = it->second.builder;
  }
  if (builder) builder(scene);
}

bool SceneManager::LoadScene(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("[SceneManager] no scene named " + std::string(name));
    return false;
  }
  return Engine::Current().RequestLoad(index, nullptr);
}

bool SceneManager::LoadScene(int buildIndex) { return Engine::Current().RequestLoad(buildIndex, nullptr); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const int index = IndexOf(name);
  if (index < 0) {
    Log::Error("[SceneManager] no scene named " + std::string(name));
    return nullptr;
  }
  return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  // The engine and the caller share the operation; a refused request gives null, so callers must
  // check the result.
  if (!Engine::Current().RequestLoad(buildIndex, operation)) return nullptr;
  return operation;
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

int SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  return Engine::Current().AddSceneLoadedListener(std::move(listener));
}

void SceneManager::RemoveSceneLoadedListener(int id) { Engine::Current().RemoveSceneLoadedListener(id); }
