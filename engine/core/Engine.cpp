/*
 * Runs a world of objects, scenes, systems and routines one frame at a time. Frame moves the
 * clocks on, then runs input, starts, fixed steps, updates, routines, rendering and network
 * flushing, and leaves queued destroys and scene loads to the end, after the frame's callbacks. A
 * component enters through Wake, waits in pendingStart_ for its Start, and is then listed for each
 * phase until it proves idle there or is destroyed. Those lists hold raw pointers, so they must be
 * cleared before an object or component is freed.
 */
#include "engine/core/Engine.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace {
// One pointer per thread lets engines on different threads run side by side without seeing each
// other.
thread_local Engine* current = nullptr;
// A wait that ends at t counts as over a hair early, so that frames of 0.1 s summed in
// double still end a 1 s wait on the tenth frame.
constexpr double kWaitTolerance = 1e-6;
constexpr float kSettingsSaveInterval = 1.f;
// Callbacks can create or queue more work while it is being taken down, so the passes are bounded
// to prevent an endless loop.
constexpr int kMaxDestroyPasses = 16;
constexpr int kMappedBlockBytes = 128 * 1024;

// Large blocks (terrain grids, collision trees, their copies for a bake) come straight from
// the system and go back to it when freed. glibc would otherwise raise this bound to the
// largest block freed so far, after which such blocks come from the heap, and the holes
// they leave there keep the process's resident memory up for good.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
  // Setting the threshold by hand also turns off glibc's own adjustment of it.
  mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes);
#endif
}
}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  KeepLargeBlocksMapped();
  // The engine that was current before is remembered and put back by the destructor, so nested
  // engines must end in reverse order.
  previous_ = current;
  current = this;
  // The clocks are static and outlive an engine, so a new one has to start them from zero.
  Time::deltaTime = Time::unscaledDeltaTime = 0.f;
  Time::fixedDeltaTime = Time::fixedUnscaledDeltaTime = 0.02f;
  Time::time = Time::fixedTime = Time::unscaledTime = Time::realtimeSinceStartup = 0.f;
  Time::timeAsDouble = Time::realtimeAsDouble = 0.0;
  Time::timeScale = 1.f;
  Time::frameCount = 0;
  Time::inFixedTimeStep = false;
  uint32_t seed = options_.randomSeed;
  if (options_.randomSeedFromClock) {
    seed ^= static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixing in the thread makes engines that start at the same clock tick on different threads
    // likely to differ.
    seed ^= static_cast<uint32_t>(std::hash<std::thread::id>()(std::this_thread::get_id()));
  }
  Random::InitState(static_cast<int>(seed));
  // A store left by an earlier engine on this thread must not leak into this peer.
  SettingsStore::Close();
  if (!options_.settingsFile.empty()) SettingsStore::Open(options_.settingsFile);
  // An empty scene stands in until the first load, so that CreateObject has a scene to put its
  // roots in.
  scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
  activeScene_ = scenes_.back().get();
  activeScene_->loaded_ = true;
  persistent_.loaded_ = true;
}

Engine::~Engine() {
  // Another engine may have been made current since the last frame, and the callbacks below must
  // reach this one.
  current = this;
  // Systems are told first, while the objects they refer to still exist.
  for (auto& [type, system] : systems_) system->OnShutdown();
  // The roots are copied because callbacks can add or detach objects while the copy is walked.
  std::vector<Object*> roots;
  for (auto& scene : scenes_) {
    scene->loaded_ = false;
    roots.insert(roots.end(), scene->roots_.begin(), scene->roots_.end());
  }
  roots.insert(roots.end(), persistent_.roots_.begin(), persistent_.roots_.end());
  for (Object* root : roots) NotifyDestroy(*root);
  // What the teardown itself set down or made (a vehicle's crew put out as it goes) is
  // taken down too, so that nothing is freed while it is still enabled.
  for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
    std::vector<Object*> left;
    for (const auto& [id, object] : objects_) {
      const Transform* parent = object->transform().parent();
      // Only the topmost remaining objects are picked, as NotifyDestroy takes their children
      // along.
      if (!object->destroyQueued_ && (!parent || parent->gameObject().destroyQueued_)) left.push_back(object.get());
    }
    if (left.empty()) break;
    for (Object* o : left)
      if (!o->destroyQueued_) NotifyDestroy(*o);
  }
  for (auto& owned : tasks_)
    if (owned.task->root) owned.task->root.destroy();
  // Routine frames are destroyed before the objects, so locals in them can still refer to
  // components as they go.
  tasks_.clear();
  tasksOf_.clear();
  // Objects are freed before the systems, so a component's destructor still finds the systems in
  // place.
  objects_.clear();
  while (!systems_.empty()) systems_.pop_back();
  SettingsStore::Close();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) {
    std::fputs("Engine::Current() called on a thread with no engine\n", stderr);
    std::abort();
  }
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::Advance(float seconds, float frameSeconds) {
  // Whole frames are run, at least one: 1 s in frames of 0.3 s gives 3 frames, or 0.9 s. Rounding
  // keeps a quotient just under a whole number from losing a frame.
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / frameSeconds)));
  for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

void Engine::ForEachSystem(void (EngineSystem::*phase)()) {
  // The size is read again each turn and no iterator is held, so a system added during a phase is
  // also visited.
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].second.get()->*phase)();
}

template <class Fn>
void Engine::ForEachLiveComponent(Component::Phase phase, Fn&& fn) {
  PhaseList& list = phases_[phase];
  const size_t count = list.items.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list.items[i];
    // Entries that are null or disabled are passed over; a disabled component keeps its slot and
    // is visited again once enabled.
    if (!c || !c->onEnableCalled_ || c->destroyed_) continue;
    fn(*c);
    // The empty default sets this bit when it is called, so a component that does not override the
    // phase is visited once and then unlisted.
    if (c->idlePhases_ & (1u << phase)) {
      // The slot is emptied rather than erased, because erasing would shift the entries and make
      // the other components' stored slots wrong.
      list.items[i] = nullptr;
      c->phaseSlots_[phase] = SIZE_MAX;
      ++list.holes;
    }
  }
}

void Engine::Frame(float realSeconds) {
  current = this;
  realSeconds = std::max(0.f, realSeconds);
  Time::timeScale = std::max(0.f, Time::timeScale);
  Time::unscaledDeltaTime = realSeconds;
  Time::realtimeSinceStartup += realSeconds;
  Time::realtimeAsDouble += realSeconds;
  Time::unscaledTime += realSeconds;
  // The frame is capped before it is scaled: with a cap of 0.1, a 0.5 s frame at scale 2 moves
  // game time by 0.2 s. The unscaled clocks above take the full 0.5 s.
  Time::deltaTime = std::min(realSeconds, Time::maximumDeltaTime) * Time::timeScale;
  // The sum is kept in double and the float is derived from it, so that short frames are not lost
  // as the time grows.
  Time::timeAsDouble += Time::deltaTime;
  Time::time = static_cast<float>(Time::timeAsDouble);
  ++Time::frameCount;

  ForEachSystem(&EngineSystem::OnInput);
  // Starting components here gives those woken since the last frame their Start before their first
  // fixed step.
  RunStarts();

  fixedAccumulator_ += Time::deltaTime;
  const float frameDelta = Time::deltaTime;
  // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. The small allowance
  // lets a sum that rounding left just short still count, and the test for a positive step
  // prevents an endless loop.
  while (fixedAccumulator_ + 1e-6f >= Time::fixedDeltaTime && Time::fixedDeltaTime > 0.f) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    // During a step deltaTime reads as the fixed step, and the frame's own value is put back
    // afterwards.
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    ForEachLiveComponent(Component::kFixedUpdatePhase, [](Component& c) { c.FixedUpdate(); });
    ForEachSystem(&EngineSystem::OnFixedStep);
    Time::inFixedTimeStep = false;
    Time::deltaTime = frameDelta;
  }
  // The allowance can leave the remainder a hair below zero.
  fixedAccumulator_ = std::max(0.f, fixedAccumulator_);

  // Components woken during the fixed steps get their Start before this frame's Update.
  RunStarts();
  ForEachLiveComponent(Component::kUpdatePhase, [](Component& c) { c.Update(); });
  ResumeRoutines(false);
  ForEachLiveComponent(Component::kLateUpdatePhase, [](Component& c) { c.LateUpdate(); });
  ForEachSystem(&EngineSystem::OnRender);
  ForEachSystem(&EngineSystem::OnNetworkFlush);
  // Waits for the end of the frame resume after rendering and network flushing, but before the
  // frame's destroys.
  ResumeRoutines(true);
  ForEachSystem(&EngineSystem::OnFrameEnd);
  ProcessDestroys();
  ProcessSceneLoad();
  // Destroys and unloading leave holes in the phase lists, so compacting comes after both.
  CompactComponents();

  // Real time is counted, so settings are still saved while the time scale is 0.
  settingsSaveTimer_ += realSeconds;
  if (settingsSaveTimer_ >= kSettingsSaveInterval) {
    settingsSaveTimer_ = 0.f;
    SettingsStore::SaveIfDirty();
  }
}

// ---- objects and components ----

Object* Engine::CreateObject(std::string_view name) {
  auto object = std::unique_ptr<Object>(new Object(name));
  Object* raw = object.get();
  raw->id_ = nextObjectId_++;
  objects_.emplace(raw->id_, std::move(object));
  auto transform = std::unique_ptr<Transform>(new Transform());
  raw->transform_ = transform.get();
  transform->object_ = raw;
  // The transform counts as awake from the start because Wake skips it. It is also the first
  // component, which DestroyNow relies on.
  transform->awoken_ = true;
  raw->components_.push_back(std::move(transform));
  AddRoot(raw, activeScene_);
  return raw;
}

void Engine::Unlist(Component& component) {
  for (size_t phase = 0; phase < phases_.size(); ++phase) {
    PhaseList& list = phases_[phase];
    const size_t slot = component.phaseSlots_[phase];
    // A component that is not listed has SIZE_MAX as its slot, which fails the range test.
    if (slot >= list.items.size() || list.items[slot] != &component) continue;
    list.items[slot] = nullptr;
    component.phaseSlots_[phase] = SIZE_MAX;
    ++list.holes;
  }
  // A component that has not started may still be waiting for its Start, and that entry would
  // dangle once it is freed.
  if (!component.started_) std::erase(pendingStart_, &component);
}

void Engine::Wake(Object& object) {
  if (object.destroyQueued_ || !object.activeInHierarchy()) return;
  // Going by index lets Awake or OnEnable add components, which are then reached by this same
  // loop.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroyed_ || c == object.transform_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // The conditions are tested after Awake because it may have disabled the component or
    // deactivated the object.
    if (c->enabled_ && !c->onEnableCalled_ && !c->destroyed_ && object.activeInHierarchy()) {
      c->onEnableCalled_ = true;
      c->OnEnable();
      if (!c->started_) pendingStart_.push_back(c);
    }
  }
  // A copy is walked because the children's callbacks may change the parent's list.
  const std::vector<Transform*> children = object.transform_->children();
  for (Transform* child : children) Wake(child->gameObject());
}

void Engine::OnActivityChanged(Object& object, bool nowActive) {
  if (nowActive) {
    Wake(object);
    return;
  }
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->onEnableCalled_) {
      // The flag is cleared before the call, so a change made inside OnDisable cannot trigger it a
      // second time.
      c->onEnableCalled_ = false;
      c->OnDisable();
    }
    // Routines stop even for a component that was already disabled, since disabling alone leaves
    // them running.
    StopRoutinesOf(c);
  }
  const std::vector<Transform*> children = object.transform_->children();
  for (Transform* child : children)
    if (child->gameObject().activeSelf_) OnActivityChanged(child->gameObject(), false);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  if (c.destroyed_) return;
  if (c.enabled_) {
    // Nothing in a tree being destroyed comes back: it has had its OnDisable.
    if (!c.object_->destroyQueued_ && c.object_->activeInHierarchy() && c.awoken_ && !c.onEnableCalled_) {
      c.onEnableCalled_ = true;
      c.OnEnable();
      if (!c.started_) pendingStart_.push_back(&c);
    }
  } else if (c.onEnableCalled_) {
    c.onEnableCalled_ = false;
    c.OnDisable();
  }
}

void Engine::RunStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    // Swapping the list out lets a Start wake further components, and the outer loop starts those
    // too before returning.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // A component disabled before its start is dropped here and queued again by its next
      // OnEnable. One enabled twice in the meantime is listed twice, and the second entry is
      // skipped as started.
      if (c->destroyed_ || c->started_ || !c->onEnableCalled_) continue;
      c->started_ = true;
      // Listed from its start on: a component never started costs a frame nothing.
      for (size_t phase = 0; phase < phases_.size(); ++phase) {
        c->phaseSlots_[phase] = phases_[phase].items.size();
        phases_[phase].items.push_back(c);
      }
      c->Start();
    }
  }
}

void Engine::AddRoot(Object* object, Scene* scene) {
  object->scene_ = scene;
  scene->roots_.push_back(object);
  // The whole tree takes the scene, not just the root, because each object stores its own scene
  // pointer.
  std::function<void(Transform&)> assign = [&](Transform& t) {
    t.gameObject().scene_ = scene;
    for (Transform* child : t.children()) assign(*child);
  };
  assign(object->transform());
}

void Engine::RemoveRoot(Object* object) {
  if (!object->scene_) return;
  // A scene unloads its roots first to last, so the search ends at once.
  auto& roots = object->scene_->roots_;
  if (auto it = std::find(roots.begin(), roots.end(), object); it != roots.end()) roots.erase(it);
}

void Engine::TakeMovedTransforms(std::vector<Transform*>& into) {
  // The swap hands over the list without copying and reuses the caller's buffer. Clearing the
  // flags lets later moves be noted again.
  into.swap(moved_);
  moved_.clear();
  for (Transform* t : into) t->moveNoted_ = false;
}

void Engine::KeepAcrossLoads(Object* object) {
  // The whole tree moves to the persistent scene even when a child is passed in, as only roots are
  // listed by a scene.
  Transform& root = object->transform().root();
  Object& rootObject = root.gameObject();
  if (rootObject.scene_ == &persistent_) return;
  RemoveRoot(&rootObject);
  AddRoot(&rootObject, &persistent_);
}

// ---- destruction ----

void Engine::QueueDestroy(Object* object, float delay) {
  PendingDestroy pending;
  pending.object = object;
  // The delay is in game time, so it stands still at time scale 0. A negative delay counts as
  // none.
  pending.at = static_cast<float>(Time::timeAsDouble + std::max(0.f, delay));
  pendingDestroys_.push_back(std::move(pending));
}

void Engine::QueueDestroy(Component* component, float delay) {
  if (component == &component->transform()) {
    Log::Warning("[Engine] a transform cannot be destroyed on its own");
    return;
  }
  PendingDestroy pending;
  pending.component = component;
  pending.at = static_cast<float>(Time::timeAsDouble + std::max(0.f, delay));
  pendingDestroys_.push_back(std::move(pending));
}

void Engine::ProcessDestroys() {
  const auto isDue = [](const PendingDestroy& pending) { return pending.at <= Time::timeAsDouble + kWaitTolerance; };
  // A destroy without delay that is queued by a callback here is handled in the next pass of the
  // same frame. What is left after the last pass waits for the next frame.
  for (int pass = 0; pass < kMaxDestroyPasses && !pendingDestroys_.empty(); ++pass) {
    // Destroys waiting for their delay cost nothing until one is due.
    if (std::none_of(pendingDestroys_.begin(), pendingDestroys_.end(), isDue)) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& pending : pendingDestroys_)
      (isDue(pending) ? due : later).push_back(std::move(pending));
    // The waiting entries are put back before the callbacks run, so that requests made by them are
    // added and not overwritten.
    pendingDestroys_ = std::move(later);
    if (due.empty()) return;
    for (auto& pending : due) {
      // The reference gives null if the object has already gone, as when it was queued twice or
      // freed with its parent.
      if (Object* object = pending.object.get()) DestroyNow(object);
      if (Component* component = pending.component.get()) DestroyComponentNow(component);
    }
  }
}

void Engine::NotifyDestroy(Object& root) {
  // Parents are disabled before their children, and a child is taken along only if it is
  // still there afterwards: an OnDisable that detaches a child (a tank's crew) saves it.
  std::vector<Object*> tree;
  std::function<void(Object&)> disable = [&](Object& o) {
    tree.push_back(&o);
    // Marking the object before its OnDisable keeps Wake and re-enabling from bringing it back.
    o.destroyQueued_ = true;
    for (size_t i = 0; i < o.components_.size(); ++i) {
      Component* c = o.components_[i].get();
      if (c->onEnableCalled_) {
        c->onEnableCalled_ = false;
        c->OnDisable();
      }
      StopRoutinesOf(c);
    }
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) disable(child->gameObject());
  };
  disable(root);
  // Every OnDestroy runs while the whole tree still stands.
  for (Object* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      // A component that was not awoken gets no OnDestroy, so it does not have to undo a setup
      // that did not happen.
      if (c->awoken_ && c != o->transform_) c->OnDestroy();
      // This catches routines that other callbacks started on the component after the first stop.
      StopRoutinesOf(c);
    }
}

void Engine::DestroyNow(Object* object) {
  // An object whose first component, the transform, is already destroyed has been through
  // NotifyDestroy and is not taken down twice.
  if (object->destroyQueued_ && object->components_.front()->destroyed_) return;
  NotifyDestroy(*object);
  // Ids are gathered first and the objects freed last, because the tree must stay readable while
  // it is walked and detached.
  std::vector<uint64_t> ids;
  std::function<void(Object&)> collect = [&](Object& o) {
    // Taken under the tree by one of its own callbacks after the tree was disabled.
    if (!o.destroyQueued_) NotifyDestroy(o);
    ids.push_back(o.id_);
    for (auto& c : o.components_) Unlist(*c);
    // The list of moved transforms holds raw pointers too, and the flag spares a search when this
    // one is not in it.
    if (o.transform_->moveNoted_) std::erase(moved_, o.transform_);
    const std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children) collect(child->gameObject());
  };
  collect(*object);
  if (Transform* parent = object->transform().parent()) {
    auto& siblings = parent->children_;
    if (auto it = std::find(siblings.begin(), siblings.end(), &object->transform()); it != siblings.end())
      siblings.erase(it);
  } else {
    RemoveRoot(object);
  }
  for (uint64_t id : ids) objects_.erase(id);
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  if (c->onEnableCalled_) {
    c->onEnableCalled_ = false;
    c->OnDisable();
  }
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  StopRoutinesOf(c);
  Unlist(*c);
  auto& list = c->object_->components_;
  // This frees the component, so the pointer must not be used afterwards.
  std::erase_if(list, [&](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
}

void Engine::CompactComponents() {
  for (size_t phase = 0; phase < phases_.size(); ++phase) {
    PhaseList& list = phases_[phase];
    // Compacting waits until holes outweigh the cost: a list of 100 is rebuilt at 82 holes, as 82
    // * 2 = 100 + 64. One shorter than 64 is left alone.
    if (list.holes * 2 < list.items.size() + 64) continue;
    std::erase(list.items, nullptr);
    list.holes = 0;
    // Erasing moved the entries, and Unlist finds a component only through its stored slot.
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->phaseSlots_[phase] = i;
  }
}

// ---- routines ----

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner && (!owner->object_->activeInHierarchy() || owner->destroyed_)) {
    Log::Warning("[Engine] a routine cannot start on the inactive object " + owner->object_->name);
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  task->id = nextTaskId_++;
  task->root = routine.release();
  task->root.promise().task = task.get();
  task->current = task->root;
  // Recording this frame keeps the routine from being resumed by the same frame's pass right after
  // its first step.
  task->suspendedFrame = Time::frameCount;
  const uint64_t id = task->id;
  OwnedTask owned;
  owned.task = std::move(task);
  owned.owner = owner;
  // The raw pointer still identifies the owner after the reference has gone null, and it is the
  // key for the owner's routine count.
  owned.ownerRaw = owner;
  if (owner) ++tasksOf_[owner];
  tasks_.push_back(std::move(owned));
  // The first step runs at once, before the caller gets its handle.
  ResumeTask(tasks_.back());
  return RoutineHandle(id);
}

void Engine::ResumeTask(OwnedTask& owned) {
  RoutineTask* task = owned.task.get();
  task->wait = {};
  task->running = true;
  task->current.resume();
  task->running = false;
  // A routine that asked to be stopped while running is destroyed here, once it has suspended,
  // because its frame cannot be freed under it.
  if ((task->finished || task->stopRequested) && task->root) {
    task->root.destroy();
    task->root = {};
    task->finished = true;
  } else if (task->wait.kind == RoutineWait::Kind::None) {
    // Suspending without setting a wait means waiting for the next frame.
    task->wait.kind = RoutineWait::Kind::NextFrame;
    task->suspendedFrame = Time::frameCount;
  }
}

void Engine::ResumeRoutines(bool endOfFrame) {
  // Routines started during this pass have already run their first step, so the count is fixed
  // beforehand and leaves them out.
  const size_t count = tasks_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineTask* task = tasks_[i].task.get();
    if (task->finished) continue;
    Component* owner = tasks_[i].owner.get();
    // The raw pointer tells a routine whose owner has gone from one that had no owner, which keeps
    // running.
    if (tasks_[i].ownerRaw && (!owner || owner->destroyed_ || !owner->object_->activeInHierarchy())) {
      StopRoutine(task->id);
      continue;
    }
    const RoutineWait& wait = task->wait;
    bool ready = false;
    if (endOfFrame) {
      // There is no frame test here, so a wait for the end of the frame begun in Update ends in
      // the same frame.
      ready = wait.kind == RoutineWait::Kind::EndOfFrame;
    } else if (wait.kind != RoutineWait::Kind::EndOfFrame && Time::frameCount > task->suspendedFrame) {
      switch (wait.kind) {
        case RoutineWait::Kind::GameTime: ready = Time::timeAsDouble + kWaitTolerance >= wait.until; break;
        case RoutineWait::Kind::RealTime: ready = Time::realtimeAsDouble + kWaitTolerance >= wait.until; break;
        case RoutineWait::Kind::Until: ready = !wait.predicate || wait.predicate(); break;
        default: ready = true; break;
      }
    }
    if (ready) ResumeTask(tasks_[i]);
  }
  // Finished routines are removed only after the loop, so the indices stay valid while callbacks
  // stop other routines.
  std::erase_if(tasks_, [&](const OwnedTask& owned) {
    if (!owned.task->finished || owned.task->running) return false;
    if (owned.ownerRaw) {
      auto entry = tasksOf_.find(owned.ownerRaw);
      if (--entry->second == 0) tasksOf_.erase(entry);
    }
    return true;
  });
}

void Engine::StopRoutine(uint64_t id) {
  for (auto& owned : tasks_) {
    RoutineTask* task = owned.task.get();
    if (task->id != id || task->finished) continue;
    if (task->running) {
      // The running routine can only be marked; ResumeTask destroys it when control comes back.
      task->stopRequested = true;
    } else {
      task->finished = true;
      if (task->root) task->root.destroy();
      task->root = {};
    }
    return;
  }
}

void Engine::StopRoutinesOf(const Component* owner) {
  // The count by owner avoids a search through the whole task list for a component without
  // routines.
  if (!tasksOf_.contains(owner)) return;
  for (auto& owned : tasks_)
    if (owned.ownerRaw == owner && !owned.task->finished) StopRoutine(owned.task->id);
}

bool Engine::RoutineRunning(uint64_t id) const {
  for (const auto& owned : tasks_)
    if (owned.task->id == id) return !owned.task->finished && !owned.task->stopRequested;
  return false;
}

// ---- scenes ----

bool Engine::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
  if (buildIndex < 0 || buildIndex >= SceneManager::sceneCountInBuildSettings()) {
    Log::Error("[SceneManager] no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // The frame is noted so that a load with an operation waits for a later frame, even if
  // activation is allowed.
  pendingLoads_.push_back({buildIndex, std::move(operation), Time::frameCount});
  return true;
}

int Engine::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  sceneLoadedListeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void Engine::RemoveSceneLoadedListener(int id) {
  std::erase_if(sceneLoadedListeners_, [&](const auto& entry) { return entry.first == id; });
}

void Engine::UnloadActiveScene() {
  // What goes with the scene sees it as no longer loaded, and an object that the unloading
  // sets down at the root (a vehicle's crew) goes with the scene it belongs to.
  activeScene_->loaded_ = false;
  for (int pass = 0; pass < kMaxDestroyPasses && !activeScene_->roots_.empty(); ++pass) {
    // References are held because destroying one root may free another, which then reads as null.
    const std::vector<Ref<Object>> roots(activeScene_->roots_.begin(), activeScene_->roots_.end());
    for (const Ref<Object>& root : roots)
      if (Object* o = root.get(); o && o->scene_ == activeScene_ && !o->transform().parent()) DestroyNow(o);
  }
  // The scene is freed after its roots are taken down, and the caller must set a new active scene.
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == activeScene_; });
  activeScene_ = nullptr;
}

void Engine::ProcessSceneLoad() {
  if (pendingLoads_.empty()) return;
  PendingLoad& load = pendingLoads_.front();
  if (load.operation) {
    // The operation shows 0.9 while it waits to be activated, and goes to 1 when the scene is in
    // place.
    load.operation->progress = std::max(load.operation->progress, 0.9f);
    if (load.requestedFrame == Time::frameCount || !load.operation->allowSceneActivation) return;
  }
  // The request leaves the queue before callbacks run, since one of them may ask for another load
  // and move the queue's storage.
  PendingLoad next = std::move(load);
  pendingLoads_.erase(pendingLoads_.begin());

  UnloadActiveScene();
  scenes_.push_back(std::make_unique<Scene>(SceneManager::SceneNameAt(next.buildIndex), next.buildIndex));
  activeScene_ = scenes_.back().get();
  // The counter is raised only for the length of the build; the roots are woken below, when the
  // whole scene stands and reads as loaded.
  ++wakeDeferral;
  SceneManager::BuildScene(next.buildIndex, *activeScene_);
  --wakeDeferral;
  activeScene_->loaded_ = true;
  const std::vector<Object*> roots = activeScene_->roots_;
  for (Object* root : roots) Wake(*root);
  if (next.operation) {
    next.operation->progress = 1.f;
    // The operation is done after the new objects' Awake and OnEnable but before the listeners;
    // their Start comes with the next frame.
    next.operation->isDone = true;
  }
  // A copy is called, so a listener may add or remove listeners while it runs.
  const auto listeners = sceneLoadedListeners_;
  for (const auto& [id, listener] : listeners) listener(*activeScene_);
}
