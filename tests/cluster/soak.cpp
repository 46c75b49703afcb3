// velorin-soak: the cluster test's load client. It signs in as new players through nginx
// (HTTPS, the test's own CA) and runs one phase for a bounded time over a bounded number of
// kept-alive connections:
//   events  score events; an event not answered 2xx is sent again with the same id (as the
//           game's outbox does) until it is, and one in ten is a resend of an event already
//           answered, which must come back "counted": false
//   top     the top 100 of the total board
//   rank    the player's own line
//   soak    all three mixed, plus a few players sending events far faster than their limit
// Every request goes on one line of --record (milliseconds since the epoch, status, kind; -1 is
// a transport failure), so the test can lay the answers beside its fault windows. Afterwards
// every player's total must be its total before plus the scores of its answered events, and
// each fast player must have been let through no more than its limit allows.
// Targets: loopback, or the cluster test's own namespaces (10.77.29.0/24) only.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "load_client.h"
#include "tokens.h"
#include "validation.h"

namespace {

using namespace Velorin::Server;
using namespace Velorin::Server::Load;
using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    "usage: velorin-soak --target HOST:PORT --ca FILE --phase events|top|rank|soak\n"
    "                    --players N [--connections C] [--seconds S]\n"
    "                    [--record FILE] [--acked FILE] [--events-limit PER_MINUTE/BURST] [--fast K]\n"
    "  HOST is loopback or in 10.77.29.0/24 (the cluster test's namespaces); C 1-64, S 1-120;\n"
    "  N new players sign in (device authentication) and send one event each first.\n";

struct Options {
  std::string host;
  int port = 0;
  std::string ca;
  std::string phase;
  int players = 0;
  int connections = 16;
  int seconds = 10;
  std::string record;
  std::string acked;
  int eventsPerMinute = 600;
  int eventsBurst = 60;
  int fast = 0;
};

struct Player {
  std::string token;
  std::string id;
  std::int64_t before = 0;  // the total when the run began
  std::int64_t ackedSum = 0;
  std::string pendingId;  // sent, not yet answered 2xx
  int pendingScore = 0;
  std::string lastAcked;
  std::vector<std::string> ackedIds;
};

struct Line {
  std::int64_t at;  // ms since the epoch, when sent
  int status;
  char kind;
  std::int64_t micros;
};

std::int64_t EpochMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<httplib::SSLClient> Connect(const Options& o) {
  auto client = std::make_unique<httplib::SSLClient>(o.host, o.port);
  client->set_ca_cert_path(o.ca.c_str());
  client->enable_server_certificate_verification(true);
  client->set_keep_alive(true);
  client->set_tcp_nodelay(true);
  client->set_connection_timeout(3, 0);
  client->set_read_timeout(15, 0);
  client->set_write_timeout(5, 0);
  return client;
}

bool ReadOptions(int argc, char** argv, Options& o) {
  Arguments args(argc, argv);
  std::string target;
  while (args.Next()) {
    std::string limit;
    bool ok = args.Text("--target", target) || args.Text("--ca", o.ca) || args.Text("--phase", o.phase) ||
              args.Text("--record", o.record) || args.Text("--acked", o.acked) ||
              args.Number("--players", 1, 100'000, o.players) ||
              args.Number("--connections", 1, 64, o.connections) ||
              args.Number("--seconds", 1, 120, o.seconds) || args.Number("--fast", 0, 16, o.fast);
    if (!ok && args.Text("--events-limit", limit)) {
      auto slash = limit.find('/');
      auto perMinute = ParseBoundedInt(limit.substr(0, slash), 1, 1'000'000);
      auto burst =
          slash == std::string::npos ? std::nullopt : ParseBoundedInt(limit.substr(slash + 1), 1, 1'000'000);
      ok = perMinute && burst;
      if (ok) o.eventsPerMinute = *perMinute, o.eventsBurst = *burst;
    }
    if (!ok) return false;
  }
  auto aim = ParseTarget(target, {"10.77.29."});
  if (!aim || o.ca.empty()) return false;
  o.host = aim->host;
  o.port = aim->port;
  return o.phase == "events" || o.phase == "top" || o.phase == "rank" || o.phase == "soak";
}

// Posts one event; the status, and whether it was counted.
int PostEvent(httplib::SSLClient& client, const Player& p, const std::string& id, int score, bool& counted) {
  auto res =
      client.Post("/v1/events", Bearer(p.token), ScoreEventBody(id, score, "Thorax"), "application/json");
  if (!res) return -1;
  counted = res->body.starts_with(R"({"counted":true,)");
  return res->status;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ReadOptions(argc, argv, o)) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  const int total = o.players + o.fast;
  std::vector<Player> players(total);
  // Signing in, on the connections the run will use.
  std::vector<std::unique_ptr<httplib::SSLClient>> clients;
  for (int c = 0; c < o.connections + o.fast; ++c) clients.push_back(Connect(o));
  {
    std::atomic<int> next{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < o.connections; ++c) {
      threads.emplace_back([&, c] {
        for (int i; (i = next++) < total;) {
          // New players, each with one event, so that each has a line on the total board. A
          // kept-alive connection that the proxy closed as it was reused fails once, and so
          // does a request racing a reload of the proxy: a few tries, a moment apart.
          const std::string device = NewDeviceId();
          const std::string secret = NewSecretToken();
          const std::string firstEvent = NewRandomHex(16);
          auto tries = [&](auto request) {
            auto res = request();
            for (int attempt = 1; attempt < 5 && !(res && res->status == 200); ++attempt) {
              std::this_thread::sleep_for(std::chrono::milliseconds(200));
              res = request();
            }
            if (!(res && res->status == 200)) {
              std::fprintf(
                  stderr, "velorin-soak: player %d: %s\n", i,
                  res ? std::to_string(res->status).c_str() : httplib::to_string(res.error()).c_str());
              ++failed;
            }
            return res;
          };
          auto res = tries([&] {
            return clients[c]->Post("/v1/auth/device", DeviceAuthBody(device, secret), "application/json");
          });
          if (!(res && res->status == 200)) continue;
          players[i].token = Member(res->body, "authToken");
          players[i].id = Member(res->body, "userId");
          auto first = tries([&] {
            return clients[c]->Post("/v1/events", Bearer(players[i].token),
                                    ScoreEventBody(firstEvent, 1, "Thorax"), "application/json");
          });
          if (!(first && first->status == 200)) continue;
          players[i].ackedIds.push_back(firstEvent);
          auto own = tries([&] { return clients[c]->Get("/v1/leaderboards/me", Bearer(players[i].token)); });
          if (!(own && own->status == 200)) continue;
          players[i].before = std::stoll(TotalScore(own->body));
        }
      });
    }
    for (auto& t : threads) t.join();
    if (failed > 0) {
      std::fprintf(stderr, "velorin-soak: %d seeded players could not sign in\n", failed.load());
      return 1;
    }
  }

  std::mutex mutex;
  std::vector<Line> lines;
  std::atomic<std::int64_t> wrongAnswers{0};
  const auto end = Clock::now() + std::chrono::seconds(o.seconds);
  const std::int64_t startedAt = EpochMs();
  auto run = [&](int c) {
    std::vector<Line> mine;
    std::mt19937_64 random(static_cast<std::uint64_t>(c) * 7919 + 17);
    httplib::SSLClient& client = *clients[c];
    // Each connection has players of its own, so a player's events go out one at a time.
    std::vector<Player*> own;
    for (int i = c; i < o.players; i += o.connections) own.push_back(&players[i]);
    for (std::size_t n = 0; Clock::now() < end && n < 10'000'000 && !own.empty(); ++n) {
      Player& p = *own[n % own.size()];
      char kind = o.phase == "soak" ? "eetr"[random() % 4] : o.phase[0];
      auto before = Clock::now();
      std::int64_t at = EpochMs();
      int status = -1;
      if (kind == 'e') {
        bool counted = false;
        if (p.pendingId.empty() && !p.lastAcked.empty() && random() % 10 == 0) {
          status = PostEvent(client, p, p.lastAcked, 1, counted);
          if (status / 100 == 2 && counted) ++wrongAnswers;
        } else {
          if (p.pendingId.empty()) {
            p.pendingId = NewRandomHex(16);
            p.pendingScore = static_cast<int>(random() % 3001);
          }
          status = PostEvent(client, p, p.pendingId, p.pendingScore, counted);
          if (status / 100 == 2) {
            // A resend of an event whose first answer was lost is answered "counted": false;
            // it was counted then, so it belongs to the sum either way.
            p.ackedSum += p.pendingScore;
            p.ackedIds.push_back(p.pendingId);
            p.lastAcked = p.pendingId;
            p.pendingId.clear();
          }
        }
      } else if (kind == 't') {
        auto res = client.Get("/v1/leaderboards/quizRankingsTotal?entryCount=100", Bearer(p.token));
        status = res ? res->status : -1;
        if (status == 200 && res->body.find("\"rank\":1,") == std::string::npos) ++wrongAnswers;
      } else {
        auto res = client.Get("/v1/leaderboards/me", Bearer(p.token));
        status = res ? res->status : -1;
        if (status == 200 && res->body.find("\"rank\":") == std::string::npos) ++wrongAnswers;
      }
      mine.push_back({at, status, kind,
                      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count()});
      // A refused request waits as a client would (Retry-After is at least a second; a short
      // pause keeps the load up while sparing the limiter a loop).
      if (status == 429 || status < 0 || status >= 500)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard lock(mutex);
    lines.insert(lines.end(), mine.begin(), mine.end());
  };
  // Fast players: events every 10 ms, far past their limit; what they were let through is
  // checked against the limit below.
  struct FastResult {
    std::int64_t accepted = 0, limited = 0, first = 0, last = 0;
  };
  std::vector<FastResult> fastResults(o.fast);
  auto runFast = [&](int f) {
    httplib::SSLClient& client = *clients[o.connections + f];
    Player& p = players[o.players + f];
    FastResult& r = fastResults[f];
    std::string id;
    for (int n = 0; Clock::now() < end && n < 100'000; ++n) {
      bool counted = false;
      std::int64_t at = EpochMs();
      // An id is kept until it is answered: without an answer it may have been counted.
      if (id.empty()) id = NewRandomHex(16);
      int status = PostEvent(client, p, id, 1, counted);
      if (r.first == 0) r.first = at;
      r.last = at;
      if (status / 100 == 2) {
        ++r.accepted;
        p.ackedIds.push_back(id);
      }
      if (status / 100 == 2 || status == 429) id.clear();
      if (status == 429) ++r.limited;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  std::vector<std::thread> threads;
  for (int c = 0; c < o.connections; ++c) threads.emplace_back(run, c);
  if (o.phase == "soak")
    for (int f = 0; f < o.fast; ++f) threads.emplace_back(runFast, f);
  for (auto& t : threads) t.join();
  const double seconds = (EpochMs() - startedAt) / 1000.0;

  // Events still unanswered are sent again for up to 30 s, as the game's outbox would.
  std::int64_t unanswered = 0;
  {
    auto drainEnd = Clock::now() + std::chrono::seconds(30);
    for (int i = 0; i < o.players; ++i) {
      Player& p = players[i];
      while (!p.pendingId.empty() && Clock::now() < drainEnd) {
        bool counted = false;
        int status = PostEvent(*clients[0], p, p.pendingId, p.pendingScore, counted);
        if (status / 100 == 2) {
          p.ackedSum += p.pendingScore;
          p.ackedIds.push_back(p.pendingId);
          p.pendingId.clear();
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
      }
      if (!p.pendingId.empty()) ++unanswered;
    }
  }

  // Totals: before + every answered event, read back through the cluster.
  std::int64_t wrongTotals = 0;
  if (o.phase == "events" || o.phase == "soak") {
    for (int i = 0; i < o.players; ++i) {
      Player& p = players[i];
      std::string got = "?";
      for (int attempt = 0; attempt < 20 && got == "?"; ++attempt) {
        auto res = clients[0]->Get("/v1/leaderboards/me", Bearer(p.token));
        if (res && res->status == 200)
          got = TotalScore(res->body);
        else
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
      }
      if (got != std::to_string(std::min<std::int64_t>(p.before + p.ackedSum, 2147483647))) {
        if (wrongTotals < 5) {
          std::fprintf(stderr, "velorin-soak: player %s total %s, expected %lld\n", p.id.c_str(), got.c_str(),
                       static_cast<long long>(p.before + p.ackedSum));
        }
        ++wrongTotals;
      }
    }
  }

  std::int64_t ok = 0, limited = 0, server = 0, transport = 0, other = 0;
  std::vector<std::int64_t> micros;
  for (const Line& l : lines) {
    if (l.status / 100 == 2) {
      ++ok;
      micros.push_back(l.micros);
    } else if (l.status == 429) {
      ++limited;
    } else if (l.status >= 500) {
      ++server;
    } else if (l.status < 0) {
      ++transport;
    } else {
      ++other;
    }
  }
  std::sort(micros.begin(), micros.end());
  std::printf(
      "phase %s: %lld answered 2xx in %.1f s = %.0f/s, p50 %.2f ms, p99 %.2f ms; 429 %lld, 5xx %lld, "
      "transport %lld, other %lld\n",
      o.phase.c_str(), static_cast<long long>(ok), seconds, ok / std::max(seconds, 1e-9),
      QuantileMs(micros, 0.5), QuantileMs(micros, 0.99), static_cast<long long>(limited),
      static_cast<long long>(server), static_cast<long long>(transport), static_cast<long long>(other));

  bool correct = wrongAnswers == 0 && wrongTotals == 0 && unanswered == 0 && other == 0;
  for (int f = 0; f < o.fast; ++f) {
    const FastResult& r = fastResults[f];
    double span = (r.last - r.first) / 1000.0;
    // The buckets run on the database's clock, which sees each request a latency later than
    // it was sent: two seconds of refill are allowed for that. Per-process buckets on three
    // servers would let through about three times as many.
    double allowed = o.eventsBurst + (span + 2) * o.eventsPerMinute / 60.0;
    std::printf("fast player %d: %lld let through, %lld limited, over %.1f s; the limit allows %.0f\n", f,
                static_cast<long long>(r.accepted), static_cast<long long>(r.limited), span, allowed);
    if (r.accepted > allowed) correct = false;
  }
  if (!o.record.empty()) {
    std::ofstream out(o.record);
    for (const Line& l : lines) out << l.at << ' ' << l.status << ' ' << l.kind << ' ' << l.micros << '\n';
  }
  if (!o.acked.empty()) {
    std::ofstream out(o.acked);
    for (int i = 0; i < total; ++i)
      for (const std::string& id : players[i].ackedIds) out << players[i].id << '\t' << id << '\n';
  }
  if (!correct) {
    std::printf(
        "WRONG: %lld wrong answers, %lld wrong totals, %lld events never answered, %lld other statuses\n",
        static_cast<long long>(wrongAnswers.load()), static_cast<long long>(wrongTotals),
        static_cast<long long>(unanswered), static_cast<long long>(other));
  }
  return correct ? 0 : 1;
}
