#include "platform/Routine.h"

#include <algorithm>

#include "platform/Time.h"

namespace platform {

RoutineScheduler* RoutineScheduler::active = nullptr;

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
  promise_type& promise = finished.promise();
  if (promise.continuation) return promise.continuation;

  // The outermost routine ended: its failure, if any, travels to the scheduler.
  if (promise.state) {
    promise.state->wait = RoutineState::Wait::Done;
    promise.state->failure = promise.failure;
  }
  return std::noop_coroutine();
}

void NextFrame::await_suspend(Routine::Handle suspended) noexcept {
  RoutineState* state = suspended.promise().state;
  state->wait = RoutineState::Wait::NextFrame;
  state->resumePoint = suspended;
  state->suspendedInFrame = RoutineScheduler::active->time().currentFrame();
}

void WaitSeconds::await_suspend(Routine::Handle suspended) noexcept {
  RoutineState* state = suspended.promise().state;
  const Time& time = RoutineScheduler::active->time();
  state->wait = RoutineState::Wait::Seconds;
  state->resumePoint = suspended;
  state->suspendedInFrame = time.currentFrame();
  state->wakeAtGameTime = time.gameTime() + seconds;
}

RoutineScheduler::RoutineScheduler(const Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() = default;

void RoutineScheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return;
  Task task{std::move(routine), std::make_unique<RoutineState>()};
  task.state->owner = owner;
  task.state->resumePoint = task.routine.handle();
  task.routine.handle().promise().state = task.state.get();
  tasks_.push_back(std::move(task));

  // The task may move while it runs (a routine can start others), so resume by index.
  const std::size_t index = tasks_.size() - 1;
  Resume(tasks_[index]);
  DropFinished();
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (Task& task : tasks_) {
    if (task.state->owner == owner) task.state->cancelled = true;
  }
  DropFinished();
}

void RoutineScheduler::Advance() {
  // Routines started during this pass wait for the next frame, so take the count first.
  const std::size_t count = tasks_.size();
  const std::int64_t frame = time_.frameCount();
  for (std::size_t i = 0; i < count && i < tasks_.size(); ++i) {
    RoutineState& state = *tasks_[i].state;
    if (state.cancelled || state.suspendedInFrame >= frame) continue;
    const bool due = state.wait == RoutineState::Wait::NextFrame ||
                     (state.wait == RoutineState::Wait::Seconds && time_.gameTime() >= state.wakeAtGameTime - 1e-9);
    if (due) Resume(tasks_[i]);
  }
  DropFinished();
}

std::size_t RoutineScheduler::RunningCount() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task& task) {
    return !task.state->cancelled && task.state->wait != RoutineState::Wait::Done;
  }));
}

void RoutineScheduler::Resume(Task& task) {
  RoutineState* state = task.state.get();
  RoutineScheduler* previous = std::exchange(active, this);
  state->wait = RoutineState::Wait::Running;
  state->resuming = true;
  ++resumeDepth_;
  state->resumePoint.resume();
  --resumeDepth_;
  state->resuming = false;
  active = previous;

  if (state->failure) {
    std::exception_ptr failure = std::exchange(state->failure, nullptr);
    state->cancelled = true;
    DropFinished();
    std::rethrow_exception(failure);
  }
}

void RoutineScheduler::DropFinished() {
  // Nothing moves while routines run (a running routine may start or stop others, and the pass
  // in Advance walks the list by index); a routine being resumed goes once it has suspended.
  if (resumeDepth_ > 0) return;
  std::erase_if(tasks_, [](const Task& task) {
    const RoutineState& state = *task.state;
    return !state.resuming && (state.cancelled || state.wait == RoutineState::Wait::Done);
  });
}

}  // namespace platform
