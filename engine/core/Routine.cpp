/*
 * Links coroutines into one task and records what that task waits for. The task's current handle
 * names the innermost routine, the one to resume next; awaiting a routine moves it inwards and
 * finishing moves it back out. The free functions only build the wait that RoutineAwaiter stores
 * in the task.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The old frame is destroyed before its handle is overwritten, or it would leak.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  RoutineTask* task = awaiting.promise().task;
  handle_.promise().task = task;
  handle_.promise().continuation = awaiting;
  if (task) task->current = handle_;
  // Returning the handle starts the awaited routine at once, since its initial suspend left it
  // before its first statement.
  return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& promise = h.promise();
  if (promise.continuation) {
    if (promise.task) promise.task->current = promise.continuation;
    return promise.continuation;
  }
  // Without a continuation this is the outermost routine, so the whole task is finished; the no-op
  // handle returns control to whoever resumed it.
  if (promise.task) promise.task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to recover the exception's type for the log.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("[Routine] stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("[Routine] stopped by an exception");
  }
  // The routine ends here; its awaiting routines end with it.
  if (task) task->stopRequested = true;
}

void RoutineAwaiter::await_suspend(Routine::Handle h) {
  RoutineTask* task = h.promise().task;
  if (!task) return;
  task->wait = std::move(wait);
  task->current = h;
  task->suspendedFrame = Time::frameCount;
}

RoutineAwaiter Wait(float seconds) {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::GameTime;
  // The deadline is absolute and fixed when Wait is called: at time 10, Wait(2) ends at 12.
  a.wait.until = Time::timeAsDouble + seconds;
  return a;
}

RoutineAwaiter WaitRealtime(float seconds) {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::RealTime;
  a.wait.until = Time::realtimeAsDouble + seconds;
  return a;
}

RoutineAwaiter NextFrame() {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::NextFrame;
  return a;
}

RoutineAwaiter EndOfFrame() {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::EndOfFrame;
  return a;
}

RoutineAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineAwaiter a;
  a.wait.kind = RoutineWait::Kind::Until;
  a.wait.predicate = std::move(predicate);
  return a;
}

RoutineAwaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

bool RoutineHandle::running() const {
  // The tests run left to right, so Current is reached only for a nonzero id and when an engine
  // exists.
  return id_ != 0 && Engine::HasCurrent() && Engine::Current().RoutineRunning(id_);
}
