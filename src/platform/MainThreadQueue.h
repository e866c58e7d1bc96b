#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace platform {

/// Work posted from other threads (an ad SDK's callback) that the main thread runs at the start
/// of its next frame, in posting order.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  /// Runs what was posted before the call; work posted meanwhile waits for the next frame.
  void RunPending();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace platform
