/*
 * Checks an HTTP lane against a local backend server: answers come back in sending order on the
 * thread that sent them, and the lane counts as busy from Send until the callback has finished or
 * been dropped from the main-thread queue.
 */
#include "platform/net/http_lane.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/backend/backend_server.h"
#include "platform/engine/main_thread_queue.h"

namespace Velorin::Testing {
namespace {

using HttpLaneTest = BackendTest;

TEST_F(HttpLaneTest, AnswersArriveInOrderOnTheMainThreadAndTheLaneIsBusyUntilTheyRan) {
  BackendServer server;
  HttpLane lane(server.Url().ToString());
  std::vector<int> order;
  const auto mainThread = std::this_thread::get_id();
  for (int i = 0; i < 3; ++i) {
    HttpRequest request;
    request.path = "/v1/health";
    // The index is captured by value because the loop variable is gone by the time the answer
    // arrives; the rest is captured by reference and outlives the wait below.
    lane.Send(request, [&, i](const HttpResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_EQ(response.status, 200);
      EXPECT_TRUE(lane.Busy()) << "busy while its own callback runs";
      order.push_back(i);
    });
    EXPECT_TRUE(lane.Busy());
  }
  ASSERT_TRUE(Until([&] { return !lane.Busy(); }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

TEST_F(HttpLaneTest, ClosedPortIsUnreachableAndADroppedQueueEndsBusy) {
  HttpLane lane("http://127.0.0.1:" + std::to_string(BackendServer::FreePort()));
  std::optional<HttpResponse> answer;
  lane.Send({}, [&](const HttpResponse& response) { answer = response; });
  // Waits without running frames, so the answer stays queued.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (MainThreadQueue::Pending() == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(MainThreadQueue::Pending(), 1u);
  EXPECT_TRUE(lane.Busy());
  MainThreadQueue::Clear();  // as a world torn down with the answer still queued
  EXPECT_FALSE(lane.Busy());

  // The first callback was dropped unrun, so an answer here can come from this second request
  // alone, which also shows that the lane still works after the clear.
  lane.Send({}, [&](const HttpResponse& response) { answer = response; });
  ASSERT_TRUE(Until([&] { return answer.has_value(); }));
  EXPECT_EQ(answer->status, 0);
  EXPECT_EQ(answer->transportError, "unreachable");
}

}  // namespace
}  // namespace Velorin::Testing
