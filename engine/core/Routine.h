#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

// Step routines: coroutines that a component starts and the engine resumes once a frame
// or after a wait. A routine runs at once up to its first co_await.
//
//   Routine LoadMap() {
//     co_await Wait(2.f);             // game time; stands still at time scale 0
//     co_await WaitRealtime(1.f);     // real time
//     co_await NextFrame();
//     co_await EndOfFrame();          // after the frame's late update, render and network flush
//     co_await WaitUntil([&] { return ready; });
//     co_await OtherRoutine();        // runs the other routine to its end, then goes on
//   }
//
// Every wait resumes in a later frame than the one it began in.
//
// GCC 12 can destroy a temporary made inside a co_await expression twice. A predicate that
// captures anything with a destructor (a Ref, a string, a shared_ptr) must therefore be a
// named local, awaited as `auto ready = [ref] {...}; co_await WaitUntil(ready);`.

struct RoutineTask;

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it inside the awaiting one's task.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// What a task waits for before its next resume.
struct RoutineWait {
  enum class Kind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until } kind = Kind::None;
  double until = 0;
  std::function<bool()> predicate;
};

struct RoutineTask {
  uint64_t id = 0;
  Routine::Handle root;
  std::coroutine_handle<> current;
  RoutineWait wait;
  int64_t suspendedFrame = 0;
  bool finished = false;
  bool stopRequested = false;
  bool running = false;
};

// A started routine; empty once it ends or is stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool running() const;
  explicit operator bool() const { return running(); }

 private:
  uint64_t id_ = 0;
};

// Awaitables.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

RoutineAwaiter Wait(float seconds);
RoutineAwaiter WaitRealtime(float seconds);
RoutineAwaiter NextFrame();
RoutineAwaiter EndOfFrame();
RoutineAwaiter WaitUntil(std::function<bool()> predicate);
RoutineAwaiter WaitWhile(std::function<bool()> predicate);
