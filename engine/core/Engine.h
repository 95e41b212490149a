#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

class Object;
class Component;
class Transform;

// A module of the engine that lives once per peer (physics world, network session,
// audio mixer...) and takes part in the frame. Phases run in this order each frame:
// Input, then per fixed step FixedStep, then Render, NetworkFlush and FrameEnd.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInput() {}
  // After the components' FixedUpdate of one step.
  virtual void OnFixedStep() {}
  virtual void OnRender() {}
  virtual void OnNetworkFlush() {}
  virtual void OnFrameEnd() {}
  // Before the objects of a scene are destroyed by a load, and before shutdown.
  virtual void OnShutdown() {}
};

struct EngineOptions {
  std::string peerName = "peer";
  // The settings store's file; empty keeps the store in memory.
  std::filesystem::path settingsFile;
  uint32_t randomSeed = 0;
  bool randomSeedFromClock = true;
};

// One peer: its objects, scenes, clock, routines and systems. The engine of the calling
// thread is Engine::Current(); every static facade (Time, Object::Find, SceneManager...)
// acts on it.
class Engine {
 public:
  static constexpr std::string_view kName = "Hedgerow engine";
  static constexpr std::string_view kVersion = "1.0";

  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // One frame of `realSeconds` of real time (clamped to Time::maximumDeltaTime for game time).
  void Frame(float realSeconds);
  // Frames of a fixed length until `seconds` of real time have passed.
  void Advance(float seconds, float frameSeconds = 1.f / 60.f);
  const EngineOptions& options() const { return options_; }

  template <class T>
  T& System();
  template <class T>
  T* FindSystem() const;

  // Objects and components, for the facades.
  Object* CreateObject(std::string_view name);
  void Wake(Object& object);
  void OnActivityChanged(Object& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  void QueueDestroy(Object* object, float delay);
  void QueueDestroy(Component* component, float delay);
  void KeepAcrossLoads(Object* object);
  // Transforms that report their moves, moved since they were last taken.
  void NoteMoved(Transform& transform) { moved_.push_back(&transform); }
  void TakeMovedTransforms(std::vector<Transform*>& into);
  void AddRoot(Object* object, Scene* scene);
  void RemoveRoot(Object* object);
  Scene& activeScene() { return *activeScene_; }
  Scene& persistentScene() { return persistent_; }
  template <class Fn>
  void ForEachObject(Fn&& fn, bool includeInactive) const;
  // While positive, new components wait to wake until the builder is done.
  int wakeDeferral = 0;

  // Routines.
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(uint64_t id);
  void StopRoutinesOf(const Component* owner);
  bool RoutineRunning(uint64_t id) const;

  // Scenes.
  bool RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation);
  int AddSceneLoadedListener(std::function<void(Scene&)> listener);
  void RemoveSceneLoadedListener(int id);

 private:
  struct OwnedTask {
    std::unique_ptr<RoutineTask> task;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
  };
  struct PendingDestroy {
    Ref<Object> object;
    Ref<Component> component;
    float at = 0;
  };
  struct PendingLoad {
    int buildIndex = 0;
    std::shared_ptr<AsyncOperation> operation;
    int64_t requestedFrame = 0;
  };

  // The components of one phase in the order they came, with holes where some went.
  struct PhaseList {
    std::vector<Component*> items;
    size_t holes = 0;
  };

  void RunStarts();
  template <class Fn>
  void ForEachLiveComponent(Component::Phase phase, Fn&& fn);
  void Unlist(Component& component);
  void ResumeRoutines(bool endOfFrame);
  void ResumeTask(OwnedTask& owned);
  void ProcessDestroys();
  void DestroyNow(Object* object);
  void DestroyComponentNow(Component* component);
  void NotifyDestroy(Object& object);
  void ProcessSceneLoad();
  void UnloadActiveScene();
  void CompactComponents();
  void ForEachSystem(void (EngineSystem::*phase)());

  EngineOptions options_;
  Engine* previous_ = nullptr;
  uint64_t nextObjectId_ = 1;
  std::unordered_map<uint64_t, std::unique_ptr<Object>> objects_;
  std::array<PhaseList, Component::kPhaseCount> phases_;
  std::vector<Transform*> moved_;
  std::vector<Component*> pendingStart_;
  std::deque<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene persistent_{"DontDestroyOnLoad", -1};
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::pair<int, std::function<void(Scene&)>>> sceneLoadedListeners_;
  int nextListenerId_ = 1;
  std::vector<OwnedTask> tasks_;
  // Tasks in tasks_ by owner, so that an owner without routines is not searched for.
  std::unordered_map<const Component*, int> tasksOf_;
  uint64_t nextTaskId_ = 1;
  float fixedAccumulator_ = 0.f;
  float settingsSaveTimer_ = 0.f;
  std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> systems_;
};

template <class T>
T& Engine::System() {
  if (T* found = FindSystem<T>()) return *found;
  auto system = std::make_unique<T>();
  T& ref = *system;
  systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
  return ref;
}

template <class T>
T* Engine::FindSystem() const {
  // Systems are looked up many times a frame: the type's own record is the same object
  // wherever it is named, so comparing addresses finds it without comparing names.
  const std::type_index wanted(typeid(T));
  for (auto& [type, system] : systems_)
    if (type.name() == wanted.name()) return static_cast<T*>(system.get());
  for (auto& [type, system] : systems_)
    if (type == wanted) return static_cast<T*>(system.get());
  return nullptr;
}

#include "engine/core/Engine.inl"
