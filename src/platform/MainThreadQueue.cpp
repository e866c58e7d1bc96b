#include "platform/MainThreadQueue.h"

#include <utility>

namespace platform {

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

void MainThreadQueue::RunPending() {
  // Taking the whole list under the lock fixes this frame's batch: whatever is posted while it
  // runs, by another thread or by the work itself, lands in the fresh list for the next frame.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  for (std::function<void()>& work : batch) work();
}

}  // namespace platform
