// velorin-server: serves the game backend until SIGINT or SIGTERM, or runs one of its tools.
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "postgres_store.h"
#include "rate_limit.h"
#include "server_app.h"
#include "sqlite_store.h"
#include "tools.h"

namespace {

using namespace Velorin::Server;

int Serve(const std::vector<std::string>& args) {
  auto options = ParseServeOptions(args);
  if (!options) {
    std::fprintf(stderr, "velorin-server: %s\n%s", options.error().c_str(), kServeUsage);
    return 2;
  }
  if (options->help) {
    std::printf("%s", kServeUsage);
    return 0;
  }
  if (std::string problem = CheckConfig(options->config); !problem.empty()) {
    std::fprintf(stderr, "velorin-server: %s\n", problem.c_str());
    return 2;
  }
  // The signals are taken by one thread that waits for them, so stopping runs as ordinary code
  // rather than inside a signal handler. They are blocked before any other thread starts, and
  // every thread started later inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  std::unique_ptr<Store> store;
  try {
    if (!options->config.postgres.empty()) {
      auto postgres = std::make_unique<PostgresStore>(options->config.postgres);
      postgres->LoadRankIndexes();
      store = std::move(postgres);
    } else {
      auto sqlite = std::make_unique<SqliteStore>(options->config.dbPath);
      if (!sqlite->movedAsideTo().empty()) {
        std::fprintf(stderr, "velorin-server: %s was damaged; moved aside to %s, starting a fresh one\n",
                     options->config.dbPath.c_str(), sqlite->movedAsideTo().c_str());
      }
      store = std::move(sqlite);
    }
  } catch (const StoreError& error) {
    std::fprintf(stderr, "velorin-server: %s\n", error.what());
    return 1;
  }
  // Behind one database, several processes count each player's requests in one place.
  std::unique_ptr<SharedBuckets> buckets;
  const ServerConfig& config = options->config;
  if (!config.postgres.empty() && !config.localRateLimits && !config.devNoRateLimits) {
    try {
      buckets = std::make_unique<PostgresBuckets>(config.postgres);
    } catch (const StoreError& error) {
      std::fprintf(stderr, "velorin-server: %s\n", error.what());
      return 1;
    }
  }
  Store* stored = store.get();
  ServerApp app(options->config, std::move(store), std::move(buckets));
  auto port = app.Start();
  if (!port) {
    std::fprintf(stderr, "velorin-server: %s\n", port.error().c_str());
    return 1;
  }
  std::fprintf(stderr, "velorin-server: listening on %s:%d\n", options->config.host.c_str(), port.value());
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::fprintf(stderr, "velorin-server: stopping on signal %d\n", signal);
  app.Stop();
  Store::EventCommits commits = stored->CommittedEvents();
  std::fprintf(stderr, "velorin-server: %lld score events committed in %lld groups\n",
               static_cast<long long>(commits.events), static_cast<long long>(commits.groups));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Every file the server makes (its databases and their journals, the port file) is its own
  // user's alone: the databases hold session and token digests.
  umask(077);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() &&
      (args[0] == "seed" || args[0] == "inspect" || args[0] == "provider" || args[0] == "check")) {
    std::string tool = args[0];
    args.erase(args.begin());
    return RunTool(tool, args);
  }
  return Serve(args);
}
