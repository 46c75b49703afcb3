// Work from other threads runs on the main thread at the frame's fixed point, in the order
// posted; work posted while the queue runs waits for the next frame; tear-down drops the rest.
#include "platform/engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/test_world.h"

namespace Velorin {
namespace {

class MainThreadQueueTest : public Testing::TestWorld {};

TEST_F(MainThreadQueueTest, WorkFromOtherThreadsRunsInOrderOnTheMainThread) {
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> ran;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      MainThreadQueue::Post([&, i] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ran.push_back(i);
      });
  });
  worker.join();
  EXPECT_TRUE(ran.empty());  // nothing runs inside a post
  EXPECT_EQ(MainThreadQueue::Pending(), 3u);
  Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST_F(MainThreadQueueTest, WorkPostedWhileRunningWaitsForTheNextFrame) {
  std::vector<std::string> ran;
  MainThreadQueue::Post([&] {
    ran.push_back("first");
    MainThreadQueue::Post([&] { ran.push_back("second"); });
  });
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(MainThreadQueueTearDown, ATornDownWorldDropsWhatStillWaits) {
  bool ran = false;
  {
    World world;
    MainThreadQueue::Post([&] { ran = true; });
  }
  World next;
  next.Step(1.0f / 60);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace Velorin
