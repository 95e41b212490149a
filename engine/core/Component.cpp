/*
 * Gives a component access to its object's data and passes its enabling and routines on to the
 * current engine. Delayed and repeating calls are ordinary routines owned by the component, with a
 * list that ties each handle to a name, so whatever stops the component's routines stops them too.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name; }
const std::string& Component::tag() const { return object_->tag; }
bool Component::CompareTag(std::string_view t) const { return object_->tag == t; }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again does nothing, so OnEnable and OnDisable follow real changes only.
  if (enabled_ == enabled) return;
  // The flag is stored first because the engine reads it to choose between enabling and disabling.
  enabled_ = enabled;
  Engine::Current().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle.id()); }

void Component::StopAllRoutines() {
  Engine::Current().StopRoutinesOf(this);
  // The named calls were among the routines just stopped, so their entries are dropped as well.
  invokes_.clear();
}

namespace {
// The callable is taken by value so that it lives in the coroutine's frame until the wait ends.
Routine DelayedCall(std::function<void()> call, float delay) {
  co_await Wait(delay);
  call();
}

Routine RepeatingCall(std::function<void()> call, float delay, float rate) {
  co_await Wait(delay);
  for (;;) {
    call();
    co_await Wait(rate);
  }
}
}  // namespace

void Component::Invoke(std::string_view name, std::function<void()> call, float delay) {
  // Finished calls are cleared out here, which keeps the list from growing with each Invoke.
  std::erase_if(invokes_, [](const NamedInvoke& invoke) { return !invoke.handle.running(); });
  invokes_.push_back({std::string(name), StartRoutine(DelayedCall(std::move(call), delay))});
}

void Component::InvokeRepeating(std::string_view name, std::function<void()> call, float delay, float rate) {
  std::erase_if(invokes_, [](const NamedInvoke& invoke) { return !invoke.handle.running(); });
  invokes_.push_back({std::string(name), StartRoutine(RepeatingCall(std::move(call), delay, rate))});
}

void Component::CancelInvoke(std::string_view name) {
  Engine& engine = Engine::Current();
  // Names need not be unique: each call with this name is cancelled.
  std::erase_if(invokes_, [&](const NamedInvoke& invoke) {
    if (invoke.name != name) return false;
    engine.StopRoutine(invoke.handle.id());
    return true;
  });
}

void Component::CancelInvoke() {
  Engine& engine = Engine::Current();
  // Only the named calls stop here; other routines of the component keep running.
  for (const auto& invoke : invokes_) engine.StopRoutine(invoke.handle.id());
  invokes_.clear();
}

bool Component::IsInvoking(std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const NamedInvoke& invoke) { return invoke.name == name && invoke.handle.running(); });
}
