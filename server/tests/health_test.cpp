#include <gtest/gtest.h>

#include "test_server.h"

namespace Velorin::Server::Testing {
namespace {

TEST(Health, AnswersOkAndApiVersion) {
  TestServer server;
  auto res = server.client->Get("/v1/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"ok":true,"api":1})");
}

}  // namespace
}  // namespace Velorin::Server::Testing
