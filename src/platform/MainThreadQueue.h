#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Work posted from other threads (an ad SDK's callback) that the main thread runs at the start
/// of its next frame, in posting order. Post is safe from any thread; RunPending belongs to the
/// main thread. Work runs outside the lock, so it may post more work (which waits a frame).
class MainThreadQueue {
 public:
  /// Queues the work; an empty function is ignored.
  void Post(std::function<void()> work);
  /// Runs what was posted before the call; work posted meanwhile waits for the next frame.
  void RunPending();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
