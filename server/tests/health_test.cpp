#include <gtest/gtest.h>

#include "test_server.h"

namespace Velorin::Server::Testing {
namespace {

// The library ignores a stop that comes before its accept loop runs; Start waits for the loop,
// so stopping at once never hangs. Repeated, since the window is a few microseconds wide.
TEST(Health, StopsRightAfterStarting) {
  for (int i = 0; i < 20; ++i) {
    ServerConfig config;
    config.host = "127.0.0.1";
    config.port = 0;
    ServerApp app(config, std::make_unique<SqliteStore>(SqliteStore::kMemory));
    ASSERT_TRUE(app.Start());
    app.Stop();
  }
}

}  // namespace
}  // namespace Velorin::Server::Testing
