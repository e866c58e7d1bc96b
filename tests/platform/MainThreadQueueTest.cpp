#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/MainThreadQueue.h"

namespace platform {
namespace {

TEST(MainThreadQueue, RunsPostedWorkOnceInPostingOrder) {
  MainThreadQueue queue;
  std::vector<int> ran;
  for (int i = 0; i < 5; ++i) queue.Post([&ran, i] { ran.push_back(i); });
  queue.Post({});  // an empty function is dropped, not called

  queue.RunPending();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  queue.RunPending();
  EXPECT_EQ(ran.size(), 5u);
}

TEST(MainThreadQueue, WorkPostedWhileRunningWaitsForTheNextCall) {
  MainThreadQueue queue;
  std::vector<const char*> ran;
  queue.Post([&] {
    ran.push_back("reward");
    queue.Post([&] { ran.push_back("toast"); });
  });

  queue.RunPending();
  EXPECT_EQ(ran, (std::vector<const char*>{"reward"}));
  queue.RunPending();
  EXPECT_EQ(ran, (std::vector<const char*>{"reward", "toast"}));
}

TEST(MainThreadQueue, WorkFromAnotherThreadRunsOnTheMainThreadInOrder) {
  MainThreadQueue queue;
  const std::thread::id mainThread = std::this_thread::get_id();
  constexpr int kPosts = 20'000;
  std::vector<int> ran;  // only touched by the main thread, inside RunPending
  bool allOnMainThread = true;
  std::atomic<bool> posterDone = false;

  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      queue.Post([&, i] {
        ran.push_back(i);
        allOnMainThread &= std::this_thread::get_id() == mainThread;
      });
    }
    posterDone = true;
  });

  // The main loop keeps running frames while the other thread posts, as during an ad.
  while (!posterDone) queue.RunPending();
  poster.join();
  queue.RunPending();

  ASSERT_EQ(ran.size(), static_cast<std::size_t>(kPosts));
  for (int i = 0; i < kPosts; ++i) ASSERT_EQ(ran[i], i);
  EXPECT_TRUE(allOnMainThread);
}

}  // namespace
}  // namespace platform
