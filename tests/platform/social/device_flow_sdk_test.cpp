// The device-flow SDK against the provider in velorin-server, run in this process on a free
// loopback port, and against small fakes where the provider has no way to give an answer.
#include "platform/social/device_flow_sdk.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/engine/game_object.h"
#include "platform/render/png_writer.h"
#include "platform/resources/resource_file.h"
#include "platform/services/url_opener.h"
#include "platform/social/login_panel.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "server_app.h"
#include "sqlite_store.h"
#include "support/test_world.h"

namespace Velorin {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// The provider's clock runs 200 times as fast as real time, and the SDK waits a hundredth of the
// interval it is given, so the provider's five seconds between polls pass in 50 ms and each poll
// still comes after the interval on the provider's clock. `skipMillis` jumps ahead.
constexpr double kProviderSpeed = 200;
// Five seconds become 50 ms of real time, which the provider's clock sees as ten seconds: twice
// the wait it asks for, so a poll that is a little early by real time is still in order.
constexpr double kPollTimeScale = 0.01;

// Runs the real server with a database in memory, so nothing outlives the object and tests cannot
// see each other's logins.
class Provider {
 public:
  // With a name given, the server approves logins by itself as that person; left empty, a login
  // stays pending until Decide is called.
  explicit Provider(std::string autoApprove = {}) {
    Server::ServerConfig config;
    config.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so test processes can run side by side; the real
    // number is known after Start.
    config.port = 0;
    config.devAutoApprove = std::move(autoApprove);
    Server::RateLimit many{6000, 1000};
    // The same high limit everywhere, so that the quick polling is not turned away for its rate.
    config.limits = Server::RateLimits{many, many, many, many, many, many, many, many};
    config.log = [](const std::string&) {};
    // Captures this, so the provider must stay where it is for as long as the server runs; start_
    // is declared before app_ and therefore outlives it.
    config.clock = [this] {
      // For example, 50 ms of real time times 200 moves the provider's clock by 10000 ms, and
      // skipMillis is added on top.
      const auto real = std::chrono::duration<double, std::milli>(SteadyClock::now() - start_).count();
      return std::int64_t{1'700'000'000'000} + static_cast<std::int64_t>(real * kProviderSpeed) +
             skipMillis.load();
    };
    app_ = std::make_unique<Server::ServerApp>(
        std::move(config), std::make_unique<Server::SqliteStore>(Server::SqliteStore::kMemory));
    auto port = app_->Start();
    // A constructor cannot return an error; the exception makes the test fail with the server's
    // own reason.
    if (!port) throw std::runtime_error(port.error());
    port_ = port.value();
    client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  }
  ~Provider() { Stop(); }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/social"; }
  // A test may stop the server early, and the destructor then calls this again. The port number is
  // kept, so Url() still gives the old address afterwards.
  void Stop() {
    if (app_) app_->Stop();
  }

  // What a player does on the verification page: load it, then approve or deny the code.
  int Decide(const std::string& userCode, const std::string& name, const std::string& action) {
    // The page has to be loaded first, because the form is accepted along with the nonce found in
    // it.
    auto page = client->Get("/social/device");
    if (!page) return 0;
    const std::string key = "name=\"nonce\" value=\"";
    // The nonce starts right behind the key and ends before the next quote: from value="abc" the
    // substring is abc.
    const auto at = page->body.find(key) + key.size();
    const std::string nonce = page->body.substr(at, page->body.find('"', at) - at);
    auto decided = client->Post(
        "/social/device",
        httplib::Params{{"nonce", nonce}, {"user_code", userCode}, {"name", name}, {"action", action}});
    // The HTTP status of the decision, or 0 when no answer came at all.
    return decided ? decided->status : 0;
  }

  // Atomic because the test thread sets it while the server's threads read the clock.
  std::atomic<std::int64_t> skipMillis{0};
  std::unique_ptr<httplib::Client> client;

 private:
  SteadyClock::time_point start_ = SteadyClock::now();
  std::unique_ptr<Server::ServerApp> app_;
  int port_ = 0;
};

// A provider written in the test: what each route answers is the test's choice.
class FakeProvider {
 public:
  FakeProvider() {
    // Binding before the thread starts makes the port known at once, without asking the thread for
    // it.
    port_ = server.bind_to_any_port("127.0.0.1");
    // The wait that follows holds the constructor until the server is listening, so a test cannot
    // send a request or stop the server too early.
    thread_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~FakeProvider() {
    // Stopping makes listen_after_bind return; the join would wait for ever without it.
    server.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/social"; }

  // Public so that a test can add its routes. It has to do so before the SDK sends its first
  // request, as the server is already listening.
  httplib::Server server;

 private:
  int port_ = 0;
  std::thread thread_;
};

const std::vector<std::string> kPermissions{"public_profile", "email", "user_friends"};

class DeviceFlowSdkTest : public Testing::TestWorld {
 protected:
  DeviceFlowSdkTest() {
    auto recording = std::make_unique<RecordingUrlOpener>();
    // The pointer is taken before the move. UrlOpener owns the recorder from then on, and the test
    // keeps this pointer to read what was opened.
    opener = recording.get();
    UrlOpener::Use(std::move(recording));
  }
  // Takes the recorder out of the process-wide slot, so it does not stay in place for later tests.
  ~DeviceFlowSdkTest() override { UrlOpener::Use(nullptr); }

  std::unique_ptr<DeviceFlowSdk> Sdk(const std::string& url) {
    DeviceFlowSdkKnobs knobs;
    knobs.pollTimeScale = kPollTimeScale;
    // Short timeouts let a provider that does not answer fail well inside the ten seconds RunUntil
    // allows.
    knobs.connectTimeoutSeconds = 1;
    knobs.readWriteTimeoutSeconds = 2;
    auto sdk = std::make_unique<DeviceFlowSdk>(url, memory, knobs);
    // Init is what takes up a login found in memory, so a test that wants one must save it before
    // calling Sdk().
    sdk->Init(nullptr);
    return sdk;
  }

  // Runs frames until `done` holds or ten seconds of real time have passed.
  template <class Done>
  bool RunUntil(Done done) {
    const auto deadline = SteadyClock::now() + 10s;
    // The condition is tested before the first frame, so nothing runs if it already holds.
    while (!done()) {
      if (SteadyClock::now() > deadline) return false;
      // Results are handed over while frames run, so sleeping alone would never bring one; the
      // short sleep leaves time for the network work in between.
      Frames(1);
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  // Logs in and runs until the result is in.
  std::optional<SocialLoginResult> LogIn(DeviceFlowSdk& sdk) {
    std::optional<SocialLoginResult> result;
    sdk.LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
    EXPECT_TRUE(RunUntil([&] { return result.has_value(); }));
    return result;
  }

  GameObject* Panel() { return world.Find(LoginPanel::kName); }
  std::string PanelText(const char* child) {
    GameObject* panel = Panel();
    // Looks the child up by its path below the panel. With no panel or no such child the result is
    // an empty string, which a test sees as a mismatch instead of a crash.
    GameObject* found = panel ? panel->Find("Dim/Card/" + std::string(child)) : nullptr;
    return found ? found->GetComponent<Text>()->text : std::string();
  }

  // Searches the lines of every level, since a secret must not turn up in any of them.
  bool LogMentions(const std::string& secret) const {
    for (const LogLine& line : log.Lines())
      if (line.message.find(secret) != std::string::npos) return true;
    return false;
  }

  // Shared with the SDK and owned by the test, so a login outlives one SDK and can be found by the
  // next.
  std::shared_ptr<MemorySocialLoginMemory> memory = std::make_shared<MemorySocialLoginMemory>();
  RecordingUrlOpener* opener = nullptr;
};

TEST_F(DeviceFlowSdkTest, AnApprovedLoginIsRememberedFetchesPicturesAndLogsNoToken) {
  Provider provider("Ada");
  auto sdk = Sdk(provider.Url());
  EXPECT_FALSE(sdk->IsLoggedIn());

  std::optional<SocialLoginResult> result;
  sdk->LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
  // Nothing shows before the provider has answered.
  EXPECT_EQ(Panel(), nullptr);
  // The request is on its way although nothing is visible yet.
  EXPECT_FALSE(sdk->Idle());
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  // The streamed text is evaluated only when the check fails, and then there is an error to read.
  EXPECT_FALSE(result->error.has_value()) << *result->error;

  ASSERT_TRUE(sdk->IsLoggedIn());
  const std::string token = sdk->AccessToken();
  EXPECT_EQ(token.size(), 43u);
  auto remembered = memory->Load();
  ASSERT_TRUE(remembered);
  // The provider's address is stored with the login; it decides later whether the login may be
  // used.
  EXPECT_EQ(remembered->provider, provider.Url());
  EXPECT_EQ(remembered->accessToken, token);
  EXPECT_EQ(remembered->name, "Ada");
  EXPECT_FALSE(remembered->userId.empty());
  ASSERT_EQ(opener->opened.size(), 1u);
  EXPECT_TRUE(opener->opened[0].find("/social/device?user_code=") != std::string::npos) << opener->opened[0];
  EXPECT_TRUE(log.ContainsPrefix(LogLevel::Info, "Social login: enter the code "));
  // Gives the panel one more frame to disappear after the result has arrived.
  Frames(1);
  EXPECT_EQ(Panel(), nullptr);

  std::vector<GraphPictureAnswer> pictures;
  // One picture is asked for through "me" and the other through the remembered user id, and both
  // must work with the same token.
  sdk->GraphPictureRequest("/me/picture?type=square&height=256&width=256",
                           [&](const GraphPictureAnswer& a) { pictures.push_back(a); });
  sdk->GraphPictureRequest("/" + remembered->userId + "/picture?type=square&height=128&width=128",
                           [&](const GraphPictureAnswer& a) { pictures.push_back(a); });
  ASSERT_TRUE(RunUntil([&] { return pictures.size() == 2; }));
  for (const GraphPictureAnswer& picture : pictures) {
    EXPECT_FALSE(picture.error.has_value()) << *picture.error;
    ASSERT_TRUE(picture.texture);
  }
  // The two downloads may finish in either order, so the sum of the widths, 384, is compared and
  // not each one.
  EXPECT_EQ(pictures[0].texture->width() + pictures[1].texture->width(), 256 + 128);

  // Logging out forgets the login here and at the provider.
  sdk->LogOut();
  EXPECT_FALSE(sdk->IsLoggedIn());
  EXPECT_EQ(sdk->AccessToken(), "");
  EXPECT_FALSE(memory->Load());
  // Locally the login is gone at once, but the provider hears of it by a request; asking before
  // the SDK is idle could still find the token valid.
  ASSERT_TRUE(RunUntil([&] { return sdk->Idle(); }));
  auto me = provider.client->Get("/social/me", httplib::Headers{{"Authorization", "Bearer " + token}});
  ASSERT_TRUE(me);
  // The provider itself no longer accepts the token, so logging out did more than forget it here.
  EXPECT_EQ(me->status, 401);

  // Comes last so that it covers the login, both pictures and the logout.
  EXPECT_FALSE(LogMentions(token));
}

TEST_F(DeviceFlowSdkTest, APendingLoginShowsTheCodeAndGoesThroughOnceThePlayerApproves) {
  // No name is passed, so the login waits for a decision.
  Provider provider;
  auto sdk = Sdk(provider.Url());
  std::optional<SocialLoginResult> result;
  sdk->LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return Panel() != nullptr; }));
  const std::string code = PanelText("UserCode");
  // Two groups of four characters with a dash between them, as in BCDF-GHJK.
  ASSERT_EQ(code.size(), 9u);
  EXPECT_EQ(code[4], '-');
  EXPECT_EQ(PanelText("VerificationAddress"), provider.Url() + "/device");
  // The opened address already carries the code, while the panel shows the address without it for
  // typing by hand.
  EXPECT_EQ(opener->opened, std::vector<std::string>{provider.Url() + "/device?user_code=" + code});

  // A few polls go by while the player has not decided; a second login is turned away meanwhile.
  std::optional<SocialLoginResult> second;
  sdk->LogInWithPublishPermissions(kPermissions, [&](const SocialLoginResult& r) { second = r; });
  // Even a refusal that needs no network is not delivered inside the call; it arrives with a later
  // frame.
  EXPECT_FALSE(second.has_value());
  // At 50 ms between polls, 200 ms leaves time for several answers that say the login is still
  // pending.
  const auto waitUntil = SteadyClock::now() + 200ms;
  ASSERT_TRUE(RunUntil([&] { return SteadyClock::now() > waitUntil; }));
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(second->error.has_value());
  // The refused second login has not disturbed the first, which is still waiting.
  EXPECT_FALSE(result.has_value());
  EXPECT_FALSE(sdk->Idle());
  EXPECT_NE(Panel(), nullptr);

  EXPECT_EQ(provider.Decide(code, "Grace", "approve"), 200);
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(result->error.has_value()) << *result->error;
  EXPECT_TRUE(sdk->IsLoggedIn());
  // The name comes from what was entered on the verification page.
  EXPECT_EQ(memory->Load()->name, "Grace");
  // The result can arrive before the panel is gone and the last work has finished, so both are
  // waited for.
  ASSERT_TRUE(RunUntil([&] { return sdk->Idle() && Panel() == nullptr; }));
}

// Every way a login can end without going through: a result with an error text, the panel gone
// (or never shown), nothing remembered.
TEST_F(DeviceFlowSdkTest, DeniedExpiredClosedOrUnreachableLoginsEndWithAnError) {
  struct Case {
    const char* label;
    bool reachable;
    // What happens once the panel is up.
    std::function<void(Provider&, GameObject* panel, const std::string& code)> act;
  };
  // The expired case moves just the provider's clock, by 601 seconds, so the end of the code is
  // learnt from the provider. The unreachable case has no action, because no panel ever comes up
  // for it.
  const Case cases[] = {
      {"denied", true, [](Provider& p, GameObject*, const std::string& code) { p.Decide(code, "", "deny"); }},
      {"expired", true, [](Provider& p, GameObject*, const std::string&) { p.skipMillis = 601'000; }},
      {"closed", true,
       [](Provider&, GameObject* panel, const std::string&) {
         // Presses the button the player would use, so the path from the panel back to the SDK is
         // covered too.
         panel->GetComponent<LoginPanel>()->closeButton->Press();
       }},
      {"unreachable", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The memory is shared by all the cases, so each one starts without a login.
    memory->Forget();
    Provider provider;
    // Nothing listens on port 1 of the loopback.
    auto sdk = Sdk(c.reachable ? provider.Url() : "http://127.0.0.1:1/social");
    std::optional<SocialLoginResult> result;
    sdk->LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
    if (c.act) {
      ASSERT_TRUE(RunUntil([&] { return Panel() != nullptr; }));
      // The panel and its code are read at this point, after the wait, because neither exists
      // earlier.
      c.act(provider, Panel(), PanelText("UserCode"));
    }
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->error.has_value());
    EXPECT_FALSE(sdk->IsLoggedIn());
    EXPECT_FALSE(memory->Load());
    Frames(1);
    EXPECT_EQ(Panel(), nullptr);
    // Without an answer there was no address to open, so the player is not sent to a browser.
    if (!c.act) {
      EXPECT_TRUE(opener->opened.empty());
    }
    // Work may still be under way after the result is in, for instance a poll that was running
    // when the panel was closed.
    ASSERT_TRUE(RunUntil([&] { return sdk->Idle(); }));
    // The recorder lives as long as the test, so its list is emptied for the next case.
    opener->opened.clear();
  }
}

// RFC 8628 3.5: after slow_down the interval grows by five seconds, for this and every later poll.
TEST_F(DeviceFlowSdkTest, SlowDownMakesThePollsFurtherApart) {
  FakeProvider fake;
  // The route runs on the fake's threads while the test thread reads the list at the end.
  std::mutex mutex;
  std::vector<SteadyClock::time_point> polls;
  fake.server.Post("/social/oauth/device_authorization", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"device_code":"dc","user_code":"BCDF-GHJK","verification_uri":"http://127.0.0.1/d",)"
                    R"("expires_in":600,"interval":1})",
                    "application/json");
  });
  fake.server.Post("/social/oauth/token", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    polls.push_back(SteadyClock::now());
    // Errors of the token route come with status 400; the SDK has to read the body to tell "wait
    // longer" from "give up".
    res.status = 400;
    // The current poll is already in the list, so a size of 1 means the first one. The second is
    // denied, which ends the login after exactly one stretched interval.
    res.set_content(polls.size() == 1 ? R"({"error":"slow_down"})" : R"({"error":"access_denied"})",
                    "application/json");
  });
  DeviceFlowSdkKnobs knobs;
  knobs.pollTimeScale = 0.05;  // the interval of 1 s is 50 ms, 6 s after slow_down 300 ms
  // Built directly and not through Sdk(), because this test needs its own time scale.
  DeviceFlowSdk sdk(fake.Url(), memory, knobs);
  std::optional<SocialLoginResult> result;
  sdk.LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  // The provider's error code is passed on as the text of the result.
  EXPECT_EQ(result->error, "access_denied");
  std::lock_guard lock(mutex);
  ASSERT_EQ(polls.size(), 2u);
  // (1 s + 5 s) * 0.05 = 300 ms; an unchanged interval would give about 50 ms. Only a lower bound
  // is checked, since frames and the network can add time but not take it away.
  EXPECT_GE(polls[1] - polls[0], 300ms);
}

TEST_F(DeviceFlowSdkTest, TheProvidersNumbersAreHeldToSaneRanges) {
  FakeProvider fake;
  std::atomic<int> polls{0};
  std::atomic<bool> approve{false};
  // Both numbers are the largest signed 64-bit value; adding the current time to one, or turning
  // it into milliseconds, would overflow.
  fake.server.Post("/social/oauth/device_authorization", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"device_code":"dc","user_code":"BCDF-GHJK","verification_uri":"http://127.0.0.1/d",)"
                    R"("expires_in":9223372036854775807,"interval":9223372036854775807})",
                    "application/json");
  });
  fake.server.Post("/social/oauth/token", [&](const httplib::Request&, httplib::Response& res) {
    ++polls;
    if (approve) {
      res.set_content(R"({"access_token":"at","token_type":"Bearer","expires_in":9223372036854775807})",
                      "application/json");
      return;
    }
    res.status = 400;
    res.set_content(R"({"error":"authorization_pending"})", "application/json");
  });
  // After the token the SDK asks who the player is, so the login needs this route to go through.
  fake.server.Get("/social/me", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"id":"42","name":"Ada"})", "application/json");
  });
  DeviceFlowSdkKnobs knobs;
  knobs.pollTimeScale = 0.005;  // the longest interval taken, 2 min, is 600 ms
  DeviceFlowSdk sdk(fake.Url(), memory, knobs);
  std::optional<SocialLoginResult> result;
  sdk.LogInWithReadPermissions(kPermissions, [&](const SocialLoginResult& r) { result = r; });
  ASSERT_TRUE(RunUntil([&] { return Panel() != nullptr; }));
  const auto shown = SteadyClock::now();
  // Watches for 300 ms, half of the longest interval, so a correct SDK has no poll to make yet.
  while (SteadyClock::now() - shown < 300ms) {
    Frames(1);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(polls.load(), 0) << "the interval is waited, not overflowed into no wait";
  EXPECT_FALSE(result.has_value()) << "the code's lifetime has not run out";
  // Set before the first poll is due, so that very poll succeeds and the count below is exactly
  // one.
  approve = true;
  ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));
  EXPECT_EQ(result->error, std::nullopt);
  EXPECT_EQ(polls.load(), 1);
  EXPECT_TRUE(sdk.IsLoggedIn()) << "a token that lasts for ever lasts a year, not a negative time";
}

TEST_F(DeviceFlowSdkTest, ARememberedLoginHoldsInANewSdkWithTheProviderDown) {
  Provider provider("Ada");
  std::string token;
  {
    // The first SDK ends with this block; what the next one knows can come only from the shared
    // memory.
    auto sdk = Sdk(provider.Url());
    ASSERT_TRUE(LogIn(*sdk));
    token = sdk->AccessToken();
  }
  // From here on, asking the provider whether the token is good would fail, so the login must hold
  // without it.
  provider.Stop();

  DeviceFlowSdk sdk(provider.Url(), memory);
  // Constructing the SDK does not read the memory; that is left to Init.
  EXPECT_FALSE(sdk.IsLoggedIn());
  bool initialised = false;
  sdk.Init([&] { initialised = true; });
  EXPECT_FALSE(initialised);  // never inside the call
  Frames(1);
  EXPECT_TRUE(initialised);
  EXPECT_TRUE(sdk.IsLoggedIn());
  EXPECT_EQ(sdk.AccessToken(), token);
}

TEST_F(DeviceFlowSdkTest, ALoginExpiredOrAtAnotherProviderIsNoLogin) {
  // A fixed time in seconds, handed to the SDK as its clock, so the boundary can be tested to the
  // second.
  const std::int64_t now = 1'700'000'000;
  struct Case {
    const char* label;
    std::string provider;
    std::int64_t expiresAt;
    bool loggedIn;
  };
  // A login is good only while its expiry lies after the current time: now + 1 holds, now itself
  // has run out. The third row has an hour left but a different port, which makes it another
  // provider.
  const Case cases[] = {
      {"valid", "http://127.0.0.1:9/social", now + 1, true},
      {"expired", "http://127.0.0.1:9/social", now, false},
      {"another provider", "http://127.0.0.1:10/social", now + 3600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    memory->Save({c.provider, "token", "id-1", "Ada", c.expiresAt});
    DeviceFlowSdkKnobs knobs;
    knobs.clock = [now] { return now; };
    // The address ends in a slash and the saved one does not, so the valid case also shows that
    // the two are taken as the same provider.
    DeviceFlowSdk sdk("http://127.0.0.1:9/social/", memory, knobs);
    sdk.Init(nullptr);
    // Checked without running a frame: the login counts as soon as Init returns, although Init's
    // callback comes a frame later.
    EXPECT_EQ(sdk.IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(sdk.AccessToken(), c.loggedIn ? "token" : "");
  }
}

// A picture as the provider sends it.
std::string AvatarPng(int side) {
  Texture picture(side, side, "avatar");
  picture.Fill({27, 163, 156, 255});
  const auto file =
      std::filesystem::path(::testing::TempDir()) / ("velorin-avatar-" + std::to_string(::getpid()) + ".png");
  SavePng(picture, file);
  auto bytes = ResourceFile::ReadBytes(file);
  std::filesystem::remove(file);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A provider whose pictures are counted, with a logged-in SDK in front of it.
class GraphTest : public DeviceFlowSdkTest {
 protected:
  GraphTest() {
    fake.server.Get(R"(/social/graph/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      // Keeps the highest number of requests handled at once. A failed exchange loads the newer
      // value into seen, and the loop ends once that is no smaller: if 2 is stored first, a
      // handler holding 1 stops without lowering it.
      const int now = ++running;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {}
      std::this_thread::sleep_for(20ms);  // long enough for downloads to overlap
      {
        std::lock_guard lock(mutex);
        // Stores the target with its query together with the authorization header, so a test can
        // compare both in one string.
        requests.push_back(req.target + " " + req.get_header_value("Authorization"));
      }
      // The match is the whole rest of the path, such as "missing/picture", hence the comparisons
      // by prefix.
      const std::string id = req.matches[1];
      if (id.starts_with("missing")) {
        res.status = 404;
      } else if (id.starts_with("html")) {
        res.set_content("<html></html>", "text/html");
      } else if (id.starts_with("big")) {
        // A valid PNG, but larger on each side than the 128 asked for.
        res.set_content(AvatarPng(600), "image/png");
      } else {
        res.set_content(png, "image/png");
      }
      --running;
    });
    // Saved before the SDK is created, since Init reads it. The expiry of 2^40 seconds lies far in
    // the future.
    memory->Save({fake.Url(), "secret-token", "id-1", "Ada", std::int64_t{1} << 40});
    sdk = Sdk(fake.Url());
  }

  std::vector<std::string> Requests() {
    // Returns a copy made under the lock, so the caller can look at it while the fake goes on
    // adding.
    std::lock_guard lock(mutex);
    return requests;
  }

  GraphPictureAnswer Fetch(const std::string& path) {
    std::optional<GraphPictureAnswer> answer;
    sdk->GraphPictureRequest(path, [&](const GraphPictureAnswer& a) { answer = a; });
    EXPECT_FALSE(answer.has_value());  // never inside the call
    EXPECT_TRUE(RunUntil([&] { return answer.has_value(); }));
    // If no answer came in time, an answer with an error stands in for it, and the caller's own
    // checks fail too.
    return answer.value_or(GraphPictureAnswer{"no answer", nullptr});
  }

  std::string png = AvatarPng(128);
  FakeProvider fake;
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  std::mutex mutex;
  std::vector<std::string> requests;
  // Declared last and so destroyed first, while the fake provider it talks to is still running.
  std::unique_ptr<DeviceFlowSdk> sdk;
};

TEST_F(GraphTest, OnlyTheAllowedPicturePathsAreSent) {
  const std::string kSquare = "/picture?type=square&height=128&width=128";
  const std::string kLarge = "/picture?type=square&height=256&width=256";
  struct Case {
    std::string path;
    bool allowed;
  };
  // An id has 1 to 64 characters from a narrow set, and the query must match exactly: height and
  // width equal, 128 or 256, with nothing added. The characters ?, &, # and % are refused in an
  // id, as they could change the meaning of the address.
  const Case cases[] = {
      {"/me/picture?type=square&height=256&width=256", true},
      {"/1234" + kSquare, true},
      {"/a_B-9" + kLarge, true},
      {"/" + std::string(64, 'x') + kSquare, true},
      {"/me" + kSquare, true},  // "me" is an id like any other to the path check
      {"/" + std::string(65, 'x') + kSquare, false},
      {"/" + kSquare, false},
      {"/../x" + kSquare, false},
      {"/a?b" + kSquare, false},
      {"/a&b" + kSquare, false},
      {"/a#b" + kSquare, false},
      {"/a b" + kSquare, false},
      {"/a%2F" + kSquare, false},
      {"/1234/picture?type=square&height=128&width=256", false},
      {"/1234/picture?type=square&height=64&width=64", false},
      {"/1234/picture?type=square&height=512&width=512", false},
      {"/1234/picture?type=square&height=128&width=128&x=1", false},
      {"/1234/picture?type=large&height=128&width=128", false},
      {"/1234/picture", false},
      {"1234" + kSquare, false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DeviceFlowSdk::IsAllowedGraphPath(c.path), c.allowed);
    // Allowed paths are not fetched in the loop, so any request found after it must come from a
    // path that should have been refused.
    if (c.allowed) continue;
    GraphPictureAnswer answer = Fetch(c.path);
    EXPECT_TRUE(answer.error.has_value() && !answer.error->empty());
    EXPECT_FALSE(answer.texture);
  }
  EXPECT_TRUE(Requests().empty());

  GraphPictureAnswer good = Fetch("/1234" + kSquare);
  EXPECT_FALSE(good.error.has_value());
  ASSERT_TRUE(good.texture);
  EXPECT_EQ(good.texture->width(), 128);
  // The path is put behind /social/graph unchanged, and the token travels in the header and not in
  // the address.
  EXPECT_EQ(Requests(), std::vector<std::string>{"/social/graph/1234" + kSquare + " Bearer secret-token"});
}

TEST_F(GraphTest, APictureIsSentForOnceAndKeptForTheProcess) {
  const std::string path = "/1234/picture?type=square&height=128&width=128";
  ASSERT_TRUE(Fetch(path).texture);
  GraphPictureAnswer again = Fetch(path);
  EXPECT_TRUE(again.texture);
  // Two asking at once share one download.
  const std::string other = "/5678/picture?type=square&height=128&width=128";
  // An answer counts only if it has a texture, so two failures could not end the wait.
  int answers = 0;
  for (int i = 0; i < 2; ++i)
    sdk->GraphPictureRequest(other, [&](const GraphPictureAnswer& a) { answers += a.texture ? 1 : 0; });
  ASSERT_TRUE(RunUntil([&] { return answers == 2; }));
  // Four questions led to two requests: one for each path, whether the second question came later
  // or at the same time.
  EXPECT_EQ(Requests().size(), 2u);
}

TEST_F(GraphTest, AtMostTwoDownloadsRunAtOnce) {
  int answers = 0;
  // Eight different ids, so no request can be answered by sharing another's download.
  for (int i = 0; i < 8; ++i)
    sdk->GraphPictureRequest("/p" + std::to_string(i) + "/picture?type=square&height=128&width=128",
                             [&](const GraphPictureAnswer& a) { answers += a.texture ? 1 : 0; });
  ASSERT_TRUE(RunUntil([&] { return answers == 8; }));
  // An upper bound only: the 20 ms each request takes makes an excess likely to show, but the test
  // does not demand that two ever overlap.
  EXPECT_LE(most.load(), 2);
}

TEST_F(GraphTest, AnswersThatAreNoFittingPngAreErrorsAndNotKept) {
  // The three fail in different ways: a 404, a success status with a page instead of a picture,
  // and a PNG of the wrong size.
  for (const char* id : {"missing", "html", "big"}) {
    SCOPED_TRACE(id);
    const std::string path = "/" + std::string(id) + "/picture?type=square&height=128&width=128";
    GraphPictureAnswer answer = Fetch(path);
    EXPECT_TRUE(answer.error.has_value());
    EXPECT_FALSE(answer.texture);
    Fetch(path);
  }
  // Three ids fetched twice each make six requests; a remembered failure would have left only
  // three.
  EXPECT_EQ(Requests().size(), 6u);
}

TEST_F(GraphTest, PicturesAreNotSentWhileLoggedOut) {
  sdk->LogOut();
  // Lets the work started by logging out finish, so the fetch below meets an SDK that is fully
  // logged out.
  ASSERT_TRUE(RunUntil([&] { return sdk->Idle(); }));
  GraphPictureAnswer answer = Fetch("/me/picture?type=square&height=256&width=256");
  EXPECT_TRUE(answer.error.has_value());
  // The refusal comes from the SDK itself; the picture route is never reached.
  EXPECT_TRUE(Requests().empty());
  EXPECT_FALSE(LogMentions("secret-token"));
}

}  // namespace
}  // namespace Velorin
