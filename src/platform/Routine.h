#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

class Component;
class Time;

/// What a suspended routine waits for, shared by a routine and every routine it awaits.
/// Owned by the scheduler; the coroutine frames only point at it.
struct RoutineState {
  enum class Wait { Running, NextFrame, Seconds, Done };

  Wait wait = Wait::Running;
  std::int64_t suspendedInFrame = 0;  ///< a wait always lasts into a later frame
  double wakeAtGameTime = 0.0;
  std::coroutine_handle<> resumePoint;  ///< the innermost suspended routine
  Component* owner = nullptr;
  std::exception_ptr failure;
  bool cancelled = false;
  bool resuming = false;
};

/// A delayed routine written as a C++20 coroutine:
///   Routine Fade() { while (...) { ...; co_await NextFrame{}; } co_await WaitSeconds{1.0f}; }
/// A routine may `co_await` another Routine and continues when that one ends.
/// The object owns its coroutine frame; a started routine is owned by the scheduler.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;  ///< the routine awaiting this one, if any
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };

  /// Awaiting a routine runs it at once, inside the awaiting one, until it ends.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
      child.promise().state = parent.promise().state;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() const {
      if (child && child.promise().failure) std::rethrow_exception(child.promise().failure);
    }
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }
  Handle handle() const { return handle_; }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};

/// `co_await NextFrame{}`: continue in the next frame, after its per-frame calls.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle suspended) noexcept;
  void await_resume() const noexcept {}
};

/// `co_await WaitSeconds{1.0f}`: continue in the first later frame at which this much game time
/// has passed.
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle suspended) noexcept;
  void await_resume() const noexcept {}
};

/// Runs the started routines of one scene. Routines advance once per frame, after the per-frame
/// calls, in the order in which they were started.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const Time& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait, then keeps it until it ends or is stopped.
  /// A failure inside the routine is rethrown here or from the `Advance` that hit it.
  void Start(Component* owner, Routine routine);
  /// Stops every routine of the owner; safe from inside one of them.
  void StopAll(const Component* owner);
  /// Resumes every routine whose wait is over.
  void Advance();
  std::size_t RunningCount() const;
  /// Ends every routine at once; not from inside a routine.
  void Clear() { tasks_.clear(); }

  /// The scheduler whose routine is being resumed: awaiters read the time from it.
  static RoutineScheduler* active;
  const Time& time() const { return time_; }

 private:
  struct Task {
    Routine routine;
    std::unique_ptr<RoutineState> state;
  };
  void Resume(Task& task);
  void DropFinished();

  const Time& time_;
  std::vector<Task> tasks_;
  int resumeDepth_ = 0;
};

}  // namespace platform
