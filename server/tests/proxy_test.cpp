// The server behind a reverse proxy: the client's address from X-Forwarded-For only when the
// peer is a proxy it trusts, the proxy's request id in the access log, and a health answer
// that tells whether the database answers.
#include <gtest/gtest.h>

#include <string>

#include "http_front.h"
#include "test_server.h"
#include "tokens.h"

namespace Velorin::Server::Testing {
namespace {

TEST(TrustedProxies, BlocksAndAddresses) {
  const std::pair<const char*, bool> blocks[] = {
      {"10.0.0.7", true},    {"10.0.0.0/24", true},  {"0.0.0.0/0", true},  {"fd00::/8", true},
      {"::1", true},         {"10.0.0.0/33", false}, {"10.0.0/24", false}, {"10.0.0.0/", false},
      {"fd00::/129", false}, {"example.org", false}, {"", false},          {"10.0.0.0/2a", false},
  };
  for (auto [text, ok] : blocks) EXPECT_EQ(TrustedProxies::IsBlock(text), ok) << text;

  TrustedProxies proxies({"10.1.0.0/16", "192.0.2.9", "fd00::/8"});
  const std::pair<const char*, bool> members[] = {
      {"10.1.200.3", true}, {"10.2.0.1", false}, {"192.0.2.9", true},       {"192.0.2.10", false},
      {"fd12::1", true},    {"fe80::1", false},  {"::ffff:10.1.0.1", true}, {"nonsense", false},
  };
  for (auto [address, inside] : members) EXPECT_EQ(proxies.Contains(address), inside) << address;
}

TEST(TrustedProxies, ClientAddressWalksBackPastTrustedHopsOnly) {
  TrustedProxies proxies({"10.1.0.0/16"});
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* client;
  };
  const Case cases[] = {
      {"203.0.113.5", "198.51.100.1", "203.0.113.5"},          // not a proxy: its header is ignored
      {"10.1.0.2", "198.51.100.1", "198.51.100.1"},            // the proxy names the client
      {"10.1.0.2", "", "10.1.0.2"},                            // a proxy without the header
      {"10.1.0.2", "6.6.6.6, 198.51.100.1", "198.51.100.1"},   // what the client wrote itself stays out
      {"10.1.0.2", "198.51.100.1, 10.1.0.9", "198.51.100.1"},  // two proxies in a row
      {"10.1.0.2", "10.1.0.8,10.1.0.9", "10.1.0.8"},           // only proxies: the first of them
      {"10.1.0.2", "198.51.100.1, junk", "10.1.0.2"},          // not an address: stop at the hop
      {"10.1.0.2", "2001:db8::1", "2001:db8::1"},
      {"10.1.0.2", "198.51.100.1/8", "10.1.0.2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(proxies.ClientAddress(c.peer, c.forwardedFor), c.client) << c.peer << " / " << c.forwardedFor;
  }
}

std::string DeviceBody(int n) {
  char id[40];
  std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", n);
  return R"({"deviceId":")" + std::string(id) + R"(","deviceSecret":")" + NewSecretToken() +
         R"(","displayName":"Anonymous"})";
}

int DeviceAuth(TestServer& server, int n, const std::string& forwardedFor) {
  httplib::Headers headers;
  if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
  auto res = server.client->Post("/v1/auth/device", headers, DeviceBody(n), "application/json");
  return res ? res->status : -1;
}

// The per-address limit keys on the address the trusted proxy names; from an untrusted peer the
// header changes nothing, so a client cannot spread its requests over invented addresses.
TEST(BehindAProxy, PerAddressLimitsKeyOnTheForwardedClient) {
  for (bool trusted : {true, false}) {
    ServerConfig config = TestServer::Generous();
    config.limits.deviceAuthPerAddress = {1, 2};
    if (trusted)
      config.trustedProxies = {"127.0.0.0/8"};
    else
      config.trustedProxies = {"10.9.0.0/16"};
    TestServer server(config);
    EXPECT_EQ(DeviceAuth(server, 1, "198.51.100.1"), 200);
    EXPECT_EQ(DeviceAuth(server, 2, "198.51.100.1"), 200);
    EXPECT_EQ(DeviceAuth(server, 3, "198.51.100.1"), 429);
    EXPECT_EQ(DeviceAuth(server, 4, "198.51.100.2"), trusted ? 200 : 429) << "trusted " << trusted;
  }
}

TEST(BehindAProxy, AccessLogCarriesTheProxysRequestId) {
  ServerConfig config = TestServer::Generous();
  config.trustedProxies = {"127.0.0.1"};
  TestServer server(config);
  server.client->Get("/v1/health", {{"X-Request-Id", "4f1c0d2e9a8b7c6d5e4f3a2b1c0d9e8f"}});
  server.client->Get("/v1/account", {{"X-Request-Id", "not an id; x=1"}});
  server.client->Get("/v1/health");
  auto log = server.Log();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "GET /v1/health 200 request=4f1c0d2e9a8b7c6d5e4f3a2b1c0d9e8f");
  EXPECT_EQ(log[1], "GET /v1/account 401");
  EXPECT_EQ(log[2], "GET /v1/health 200");

  // From a peer that is not a trusted proxy the id is not believed.
  TestServer direct;
  direct.client->Get("/v1/health", {{"X-Request-Id", "4f1c0d2e9a8b7c6d5e4f3a2b1c0d9e8f"}});
  EXPECT_EQ(direct.Log().at(0), "GET /v1/health 200");
}

TEST(BehindAProxy, OptionsAreChecked) {
  auto options =
      ParseServeOptions({"--trusted-proxy", "10.0.0.0/24", "--trusted-proxy", "fd00::1", "--rate-limit",
                         "events=120/20", "--rate-limit", "device-address=600/100"});
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->config.trustedProxies, (std::vector<std::string>{"10.0.0.0/24", "fd00::1"}));
  EXPECT_EQ(options->config.limits.events.perMinute, 120);
  EXPECT_EQ(options->config.limits.events.burst, 20);
  EXPECT_EQ(options->config.limits.deviceAuthPerAddress.perMinute, 600);
  EXPECT_EQ(options->config.limits.boards.perMinute, RateLimits{}.boards.perMinute);
  const std::vector<std::vector<std::string>> refused = {
      {"--trusted-proxy", "proxy.example"}, {"--trusted-proxy"},          {"--rate-limit", "events=0/5"},
      {"--rate-limit", "events=10"},        {"--rate-limit", "nope=1/1"}, {"--rate-limit", "events=1/x"},
  };
  for (const auto& args : refused) EXPECT_FALSE(ParseServeOptions(args)) << args[0];
}

TEST(Health, SaysTheDatabaseAnswers) {
  TestServer server;
  auto res = server.client->Get("/v1/health");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, R"({"ok":true,"api":1,"database":true})");
}

}  // namespace
}  // namespace Velorin::Server::Testing
