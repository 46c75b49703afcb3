/*
 * Checks how serve options become a configuration and which configurations a server may run with.
 * ParseServeOptions turns arguments into a ServerConfig or an error text, and CheckConfig then
 * judges the finished configuration as a whole, answering an empty string when it is acceptable.
 * The two are separate steps, so a value can parse well and still be refused for the host it is
 * combined with. ServerApp::Start refuses such a configuration as well, which covers one built in
 * code. Tables of cases cover the two address helpers.
 */
#include "server_config.h"

#include "server_app.h"
#include "sqlite_store.h"
#include "token_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tokens.h"

namespace Velorin::Server {
namespace {

TEST(ServerConfig, LoopbackHosts) {
  const std::pair<const char*, bool> cases[] = {
      {"127.0.0.1", true},    {"127.1.2.3", true},   {"localhost", true},
      {"::1", true},          {"0.0.0.0", false},    {"127.0.0", false},
      {"127.0.0.1.5", false}, {"127.0.0.1a", false}, {"1127.0.0.1", false},
      {"192.168.1.2", false}, {"", false},
  };
  for (auto [host, loopback] : cases) EXPECT_EQ(IsLoopbackHost(host), loopback) << host;
}

// Plain http is accepted only for a loopback host, with IPv6 in brackets; https may name any host.
// A user part, a query, another scheme or no scheme is refused.
TEST(ServerConfig, UserInfoAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://social.example/me", true},       {"http://127.0.0.1:8470/social/me", true},
      {"http://[::1]:8470/social/me", true},     {"http://social.example/me", false},
      {"https://user@social.example/me", false}, {"https://social.example/me?x=1", false},
      {"ftp://social.example/me", false},        {"social.example/me", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(IsUserInfoUrl(url), ok) << url;
}

TEST(ServerConfig, ReadsTheCommandLine) {
  auto options = ParseServeOptions({"--listen", "127.0.0.1:0", "--db", "x.db", "--port-file", "p",
                                    "--threads", "8", "--session-ttl", "30", "--dev-auto-approve", " Ada "});
  ASSERT_TRUE(options) << options.error();
  // A reference into options, which must therefore outlive it.
  const ServerConfig& c = options->config;
  EXPECT_EQ(c.host, "127.0.0.1");
  // Port 0 is a valid choice: it asks the system for a free port.
  EXPECT_EQ(c.port, 0);
  EXPECT_EQ(c.dbPath, "x.db");
  EXPECT_EQ(c.portFile, "p");
  EXPECT_EQ(c.threads, 8);
  EXPECT_EQ(c.sessionTtlSeconds, 30);
  // The spaces around the name are trimmed.
  EXPECT_EQ(c.devAutoApprove, "Ada");
  // A 30 second session and automatic approval pass only because the host is loopback.
  EXPECT_EQ(CheckConfig(c), "");

  auto v6 = ParseServeOptions({"--listen", "[::1]:8470"});
  ASSERT_TRUE(v6);
  // The brackets separate the address from the port and are not part of the stored host.
  EXPECT_EQ(v6->config.host, "::1");
  EXPECT_EQ(v6->config.port, 8470);
}

TEST(ServerConfig, RefusesBadOptions) {
  // Includes the values just outside a range, such as port 65536 and 1025 threads, options without
  // their value, an IPv6 address without brackets, and a certificate given without its key.
  const std::vector<std::vector<std::string>> cases = {
      {"--listen", "127.0.0.1"},      {"--listen", "127.0.0.1:65536"},
      {"--listen", "::1:80"},         {"--threads", "0"},
      {"--threads", "1025"},          {"--threads"},
      {"--session-ttl", "-5"},        {"--db", ""},
      {"--dev-auto-approve", "A\tB"}, {"--no-such-option"},
      {"--tls-cert", "cert.pem"},
  };
  for (const auto& args : cases) EXPECT_FALSE(ParseServeOptions(args)) << args[0];
}

TEST(ServerConfig, ReadsTheTestFlags) {
  auto options = ParseServeOptions(
      {"--dev-drop-event-answers", "3", "--dev-fail", "/v1/events", "--dev-fail", "/v1/friends"});
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->config.devDropEventAnswers, 3);
  // Repeating --dev-fail adds a route to the set instead of replacing the earlier one.
  EXPECT_EQ(options->config.devFail, (std::set<std::string, std::less<>>{"/v1/events", "/v1/friends"}));
  // A route must begin with a slash and carry no query, and the count of dropped answers cannot be
  // negative.
  const std::vector<std::vector<std::string>> bad = {
      {"--dev-drop-event-answers", "-1"},
      {"--dev-drop-event-answers"},
      {"--dev-fail", "v1/events"},
      {"--dev-fail", "/v1/events?x=1"},
      {"--dev-fail"},
  };
  for (const auto& args : bad) EXPECT_FALSE(ParseServeOptions(args)) << args.back();
}

TEST(ServerConfig, ReadsTheCategoryAllowList) {
  auto path = std::filesystem::temp_directory_path() / ("velorin-categories-" + NewRandomHex(6));
  auto read = [&](const std::string& text) {
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before the parser opens the file.
    std::ofstream(path, std::ios::trunc) << text;
    return ParseServeOptions({"--categories", path.string()});
  };
  // One text with every accepted form: a comment, a Windows line end, an empty line, spaces around
  // a name and a last line without a line end.
  auto options = read("# shipped\nHeadandNeck\r\n\n  ECG  \nBrain");
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->config.categories, (std::set<std::string, std::less<>>{"HeadandNeck", "ECG", "Brain"}));
  // Spaces inside a name are an error, and the message gives the line, counted from 1.
  auto badLine = read("ECG\nHead and Neck\n");
  ASSERT_FALSE(badLine);
  EXPECT_NE(badLine.error().find("line 2"), std::string::npos) << badLine.error();
  // A list with no names in it is an error, not an empty allow-list.
  EXPECT_FALSE(read("# nothing\n\n"));
  std::filesystem::remove(path);
  EXPECT_FALSE(ParseServeOptions({"--categories", path.string()}));  // no such file
}

// What only a test may use, and what only one machine may safely offer, is refused as soon as
// the server would listen beyond loopback.
TEST(ServerConfig, DevFlagsAndLocalProviderRefusedOffLoopback) {
  // The accepted starting point. Each copy below changes one thing, so a refusal has a single
  // possible cause.
  ServerConfig open;
  open.host = "0.0.0.0";
  open.insecureHttp = true;
  open.providerOpen = true;
  EXPECT_EQ(CheckConfig(open), "");

  ServerConfig devApprove = open;
  devApprove.devAutoApprove = "Ada";
  EXPECT_NE(CheckConfig(devApprove), "");

  ServerConfig unlimited = open;
  unlimited.devNoRateLimits = true;
  EXPECT_NE(CheckConfig(unlimited), "");

  ServerConfig dropAnswers = open;
  dropAnswers.devDropEventAnswers = 1;
  EXPECT_NE(CheckConfig(dropAnswers), "");

  ServerConfig failRoute = open;
  failRoute.devFail = {"/v1/events"};
  EXPECT_NE(CheckConfig(failRoute), "");

  ServerConfig allowList = open;
  allowList.categories = {"ECG"};
  EXPECT_EQ(CheckConfig(allowList), "");  // an allow-list is for production too

  ServerConfig shortSessions = open;
  // Off loopback 59 seconds is too short, while the loopback case at the end accepts 1 second.
  shortSessions.sessionTtlSeconds = 59;
  EXPECT_NE(CheckConfig(shortSessions), "");

  ServerConfig plainHttp = open;
  plainHttp.insecureHttp = false;
  EXPECT_NE(CheckConfig(plainHttp), "");
  // A certificate and key take the place of the explicit permission for plain http.
  ServerConfig https = plainHttp;
  https.tlsCert = "cert.pem";
  https.tlsKey = "key.pem";
  EXPECT_EQ(CheckConfig(https), "");

  ServerConfig provider = open;
  provider.providerOpen = false;
  EXPECT_NE(CheckConfig(provider), "");

  // The host keeps its default, which counts as loopback, so all the test flags together are
  // accepted.
  ServerConfig loopback;
  loopback.devAutoApprove = "Ada";
  loopback.sessionTtlSeconds = 1;
  loopback.devNoRateLimits = true;
  loopback.devDropEventAnswers = 1;
  loopback.devFail = {"/v1/events"};
  EXPECT_EQ(CheckConfig(loopback), "");
}

// The same check stops a server from starting, not only the command line.
TEST(ServerConfig, AServerOffLoopbackWithATestFlagDoesNotStart) {
  ServerConfig config;
  config.host = "0.0.0.0";
  config.port = 0;
  config.insecureHttp = true;
  config.providerOpen = true;
  config.devAutoApprove = "Ada";
  ServerApp app(config, std::make_unique<SqliteStore>(SqliteStore::kMemory));
  auto started = app.Start();
  ASSERT_FALSE(started);
  // The message names the option, which shows that the start failed for this flag and not for
  // another reason.
  EXPECT_NE(started.error().find("--dev-auto-approve"), std::string::npos);
}

}  // namespace
}  // namespace Velorin::Server
