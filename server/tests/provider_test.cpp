// The local social provider's device flow and verification page through HTTP.
#include <gtest/gtest.h>

#include "test_server.h"
#include "tokens.h"

namespace Velorin::Server::Testing {
namespace {

// Plays both sides of a sign-in against a test server: Authorize fetches the codes, Decide submits
// the page's form as the person would, and Poll asks for the token as the device would. Replies
// are read by plain string search, so a field that is missing or not a string comes back empty.
// Tests move server.now by hand, in milliseconds, which lets polling intervals and code lifetimes
// pass without sleeping. Limits and automatic approval are set in the config before the server is
// built from it. The picture test skips the flow and puts its users and token straight into the
// store.
std::string Member(const std::string& json, const std::string& name) {
  std::string key = "\"" + name + "\":\"";
  auto at = json.find(key);
  if (at == std::string::npos) return {};
  auto begin = at + key.size();
  return json.substr(begin, json.find('"', begin) - begin);
}

// The two codes of one authorization: the device code goes to Poll, the user code to Decide.
struct Flow {
  std::string deviceCode;
  std::string userCode;
};

Flow Authorize(TestServer& server) {
  auto res = server.client->Post("/social/oauth/device_authorization",
                                 "client_id=velorin-desktop&scope=public_profile%20email%20user_friends",
                                 "application/x-www-form-urlencoded");
  // Throws because gtest's ASSERT macros only work in functions returning void; the exception
  // fails the calling test.
  if (!res || res->status != 200) throw std::runtime_error("device authorization failed");
  return {Member(res->body, "device_code"), Member(res->body, "user_code")};
}

// Returns the raw result, since callers expect an error as often as a token. The colons of the
// grant type are written as %3A because the body is form-encoded.
httplib::Result Poll(TestServer& server, const Flow& flow) {
  return server.client->Post(
      "/social/oauth/token",
      "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&client_id=velorin-desktop"
      "&device_code=" +
          flow.deviceCode,
      "application/x-www-form-urlencoded");
}

// "no answer" keeps a failed connection apart from an answer without an error field, which gives
// an empty string.
std::string Error(const httplib::Result& res) { return res ? Member(res->body, "error") : "no answer"; }

// The nonce of a freshly loaded verification page.
std::string PageNonce(TestServer& server) {
  // This is a real page load, so it also counts against the address's limit.
  auto page = server.client->Get("/social/device");
  std::string key = "name=\"nonce\" value=\"";
  auto at = page->body.find(key) + key.size();
  return page->body.substr(at, page->body.find('"', at) - at);
}

// Without a nonce this makes two requests, a page load and then the form. A test that reuses or
// invents a nonce passes it in and sends the form alone.
httplib::Result Decide(TestServer& server, const std::string& userCode, const std::string& name,
                       const std::string& action = "approve", std::string nonce = "") {
  if (nonce.empty()) nonce = PageNonce(server);
  // httplib encodes these parameters itself, so names with markup, control bytes or UTF-8 reach
  // the server as given.
  httplib::Params form{{"nonce", nonce}, {"user_code", userCode}, {"name", name}, {"action", action}};
  return server.client->Post("/social/device", form);
}

TEST(DeviceFlow, PendingThenApprovedThenRedeemedOnce) {
  TestServer server;
  Flow flow = Authorize(server);
  EXPECT_EQ(flow.deviceCode.size(), 43u);
  ASSERT_EQ(flow.userCode.size(), 9u);
  EXPECT_EQ(flow.userCode[4], '-');

  EXPECT_EQ(Error(Poll(server, flow)), "authorization_pending");
  // A lower-case code without its dash is the same code.
  std::string typed = flow.userCode.substr(0, 4) + flow.userCode.substr(5);
  // The shift is right for upper-case letters only, so it relies on the code holding no digits:
  // '2' would become 'R'.
  for (char& c : typed) c = static_cast<char>(c - 'A' + 'a');
  auto approved = Decide(server, typed, "Ada");
  ASSERT_TRUE(approved);
  EXPECT_EQ(approved->status, 200) << approved->body;

  // Waits out the 5 s polling interval; sooner, the answer would be slow_down in place of the
  // token.
  server.now += 5000;
  auto token = Poll(server, flow);
  ASSERT_TRUE(token);
  ASSERT_EQ(token->status, 200) << token->body;
  std::string accessToken = Member(token->body, "access_token");
  EXPECT_EQ(Member(token->body, "token_type"), "Bearer");
  // Waits again, so that the refusal is about the spent code and not about the pace.
  server.now += 5000;
  EXPECT_EQ(Error(Poll(server, flow)), "invalid_grant");

  auto me = server.client->Get("/social/me", {{"Authorization", "Bearer " + accessToken}});
  ASSERT_TRUE(me);
  EXPECT_EQ(Member(me->body, "name"), "Ada");
  std::string providerId = Member(me->body, "id");

  // The game connects with that token; the server learns the identity from the provider.
  auto connect = server.client->Post("/v1/auth/social", R"({"accessToken":")" + accessToken + R"("})",
                                     "application/json");
  ASSERT_TRUE(connect);
  EXPECT_EQ(Member(connect->body, "displayName"), "Ada");
  auto account =
      server.client->Get("/v1/account", {{"Authorization", "Bearer " + Member(connect->body, "authToken")}});
  // The account must carry the same id that /social/me gave, which shows that both answers speak
  // of one provider user.
  EXPECT_NE(account->body.find(R"("FB":")" + providerId + "\""), std::string::npos) << account->body;

  server.client->Post("/social/oauth/revoke", "client_id=velorin-desktop&token=" + accessToken,
                      "application/x-www-form-urlencoded");
  // The same request succeeded above, so the 401 comes from the revocation.
  EXPECT_EQ(server.client->Get("/social/me", {{"Authorization", "Bearer " + accessToken}})->status, 401);
}

TEST(DeviceFlow, SlowDownDeniedAndExpired) {
  TestServer server;
  Flow fast = Authorize(server);
  EXPECT_EQ(Error(Poll(server, fast)), "authorization_pending");
  // One second short of the starting interval of 5 s.
  server.now += 4000;
  EXPECT_EQ(Error(Poll(server, fast)), "slow_down");
  server.now += 5000;  // 9 s after the last answered poll, within the 10 s the interval has grown to
  EXPECT_EQ(Error(Poll(server, fast)), "slow_down");
  // Refused polls do not restart the count: 4 + 5 + 6 s add up from the first poll. Counted from
  // the last refusal it would be only 6 s, and the answer would still be slow_down.
  server.now += 6000;  // 15 s after it
  EXPECT_EQ(Error(Poll(server, fast)), "authorization_pending");

  // The pace is kept per device code, so the first poll of a new flow needs no wait.
  Flow denied = Authorize(server);
  ASSERT_EQ(Decide(server, denied.userCode, "", "deny")->status, 200);
  EXPECT_EQ(Error(Poll(server, denied)), "access_denied");
  // A decided code cannot be decided again.
  EXPECT_EQ(Decide(server, denied.userCode, "Ada")->status, 404);

  Flow late = Authorize(server);
  // Ten minutes in milliseconds; a code is already expired at exactly that age.
  server.now += 600'000;
  EXPECT_EQ(Error(Poll(server, late)), "expired_token");
  // The page answers 404 for an expired code, as it does for an unknown one, while the token
  // endpoint tells the device that it expired.
  EXPECT_EQ(Decide(server, late.userCode, "Ada")->status, 404);
}

TEST(VerificationPage, EscapesEveryOutputAndTakesANonceOnce) {
  TestServer server;
  // The query decodes to a quote and an angle bracket that would close an attribute, followed by a
  // script element. It would run if the page put the code into its form unescaped.
  auto page = server.client->Get("/social/device?user_code=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body.find("<script"), std::string::npos);
  EXPECT_NE(page->body.find("&quot;&gt;&lt;script&gt;"), std::string::npos);
  // A second barrier behind the escaping: under this policy the browser runs no script unless
  // another directive allows it.
  EXPECT_NE(page->get_header_value("Content-Security-Policy").find("default-src 'none'"), std::string::npos);

  Flow flow = Authorize(server);
  // Fetched here and not inside Decide, because the same nonce is sent a second time below.
  std::string nonce = PageNonce(server);
  auto signedIn = Decide(server, flow.userCode, "<script>alert(1)</script>", "approve", nonce);
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->status, 200);
  EXPECT_EQ(signedIn->body.find("<script"), std::string::npos);
  EXPECT_NE(signedIn->body.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos)
      << signedIn->body;

  // A fresh, undecided flow, so the two 400 answers can only come from the nonce. They leave the
  // code undecided, and the last call, with a nonce of its own, is refused for the name.
  Flow second = Authorize(server);
  EXPECT_EQ(Decide(server, second.userCode, "Bob", "approve", nonce)->status, 400);  // the nonce is spent
  EXPECT_EQ(Decide(server, second.userCode, "Bob", "approve", "made-up")->status, 400);
  // The literal is split because a hex escape takes every hex digit after it: \x07B would be the
  // single character 0x7B, not a control byte and a B.
  EXPECT_EQ(Decide(server, second.userCode,
                   "A\x07"
                   "B")
                ->status,
            422);
}

TEST(DeviceFlow, UnknownOrExpiredCodesMakeNoProviderUser) {
  TestServer server;
  // Has the shape of a real code but was not issued by this server.
  EXPECT_EQ(Decide(server, "BBBB-BBBB", "Nobody")->status, 404);
  Flow late = Authorize(server);
  server.now += 600'000;
  EXPECT_EQ(Decide(server, late.userCode, "Latecomer")->status, 404);
  // false looks the name up without creating it; true would make the very user whose absence is
  // checked. An empty id means there is none.
  EXPECT_EQ(server.app->store().ProviderUserByName("Nobody", false).id, "");
  EXPECT_EQ(server.app->store().ProviderUserByName("Latecomer", false).id, "");
}

TEST(DeviceFlow, DevAutoApproveSignsInAtOnce) {
  ServerConfig config = TestServer::Generous();
  config.devAutoApprove = "Tester";
  TestServer server(config);
  // Nobody calls Decide here: the first poll already gets the token, for a user with the
  // configured name.
  Flow flow = Authorize(server);
  auto token = Poll(server, flow);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->status, 200);
  auto me =
      server.client->Get("/social/me", {{"Authorization", "Bearer " + Member(token->body, "access_token")}});
  EXPECT_EQ(Member(me->body, "name"), "Tester");
}

TEST(DeviceFlow, WrongCodesCountAgainstTheAddress) {
  ServerConfig config = TestServer::Generous();
  // Ten a minute with a burst of six. The test does not move the clock, so it is the burst that
  // runs out.
  config.limits.providerAuthorization = RateLimit{10, 6};
  TestServer server(config);
  // Each attempt loads the page and sends the form: two of the six.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Decide(server, "BBBB-BBBB", "Ada")->status, 404);
  // The burst is spent, so the limit answers before the nonce or the code is looked at; those
  // would give 400 or 404.
  auto refused = Decide(server, "BBBB-BBBB", "Ada");
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 429);
  EXPECT_FALSE(refused->get_header_value("Retry-After").empty());
}

// A client polling without pause is told to slow down without end, but the interval stops at a
// minute and the last answered poll stays the one counted: past that a fast poll writes
// nothing, and the client gets through once the interval has passed.
TEST(DeviceFlow, FastPollingIsCheapAndBounded) {
  TestServer server;
  Flow flow = Authorize(server);
  EXPECT_EQ(Error(Poll(server, flow)), "authorization_pending");
  // The 100 polls span one second in all, so each falls within even the first interval of 5 s.
  for (int i = 0; i < 100; ++i) {
    server.now += 10;
    EXPECT_EQ(Error(Poll(server, flow)), "slow_down");
  }
  // The store finds device codes by their digest, so the plain code is hashed first.
  EXPECT_EQ(server.app->store().DeviceCodeByHash(Sha256(flow.deviceCode))->intervalSeconds, 60);
  // 60 s after the last refusal is 61 s after the last answered poll, past the capped interval.
  server.now += 60'000;
  EXPECT_EQ(Error(Poll(server, flow)), "authorization_pending");
}

// One request and the answer it must get. The query carries its own question mark, as it is
// appended to the path, and the name labels a failure.
struct OAuthCase {
  const char* name;
  const char* path;
  std::string query;
  std::string body;
  int status;
  const char* error;
};

// The RFC 6749/8628 details of the token, authorization and revocation endpoints.
TEST(DeviceFlow, OAuthRequestDetails) {
  TestServer server;
  Flow flow = Authorize(server);
  const std::string grant = "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code";
  const std::string client = "client_id=velorin-desktop";
  const std::string code = "device_code=" + flow.deviceCode;
  // The good poll stands last on purpose: it gets authorization_pending and not slow_down, which
  // shows that the refused requests before it, made with the same device code, did not count as
  // polls. A missing client_id is a malformed request with 400, an unknown one a failed client
  // with 401.
  const std::vector<OAuthCase> cases = {
      {"no grant_type", "/social/oauth/token", "", client + "&" + code, 400, "invalid_request"},
      {"no device_code", "/social/oauth/token", "", grant + "&" + client, 400, "invalid_request"},
      {"an empty device_code", "/social/oauth/token", "", grant + "&" + client + "&device_code=", 400,
       "invalid_request"},
      {"two grant_types", "/social/oauth/token", "", grant + "&grant_type=password&" + client + "&" + code,
       400, "invalid_request"},
      {"parameters in the query", "/social/oauth/token", "?" + grant + "&" + client + "&" + code, "", 400,
       "invalid_request"},
      {"no client_id", "/social/oauth/token", "", grant + "&" + code, 400, "invalid_request"},
      {"an unknown client_id", "/social/oauth/token", "", grant + "&client_id=other&" + code, 401,
       "invalid_client"},
      {"another grant type", "/social/oauth/token", "", "grant_type=password&" + client + "&" + code, 400,
       "unsupported_grant_type"},
      {"authorization without client_id", "/social/oauth/device_authorization", "", "scope=email", 400,
       "invalid_request"},
      {"authorization with client_id in the query", "/social/oauth/device_authorization", "?" + client, "",
       400, "invalid_request"},
      {"revocation without client_id", "/social/oauth/revoke", "", "token=x", 400, "invalid_request"},
      {"a good poll", "/social/oauth/token", "", grant + "&" + client + "&" + code, 400,
       "authorization_pending"},
  };
  for (const OAuthCase& c : cases) {
    auto res =
        server.client->Post(std::string(c.path) + c.query, c.body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res) << c.name;
    EXPECT_EQ(res->status, c.status) << c.name << " " << res->body;
    EXPECT_EQ(Error(res), c.error) << c.name << " " << res->body;
    EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store") << c.name;
    // get_header_value reads only the first header of a name, so a second Cache-Control line would
    // show up only in the count.
    EXPECT_EQ(res->get_header_value_count("Cache-Control"), 1u) << c.name;
    EXPECT_EQ(res->get_header_value("Pragma"), "no-cache") << c.name;
  }
  for (const char* path :
       {"/social/oauth/token", "/social/oauth/device_authorization", "/social/oauth/revoke"}) {
    auto get = server.client->Get(path);
    ASSERT_TRUE(get);
    EXPECT_EQ(get->status, 405) << path;
    EXPECT_EQ(get->get_header_value("Allow"), "POST") << path;
  }
  auto metadata = server.client->Get("/.well-known/oauth-authorization-server");
  ASSERT_TRUE(metadata);
  ASSERT_EQ(metadata->status, 200);
  // The port is known only once the server runs, so the expected issuer is built from it.
  std::string issuer = "http://127.0.0.1:" + std::to_string(server.app->port());
  EXPECT_EQ(Member(metadata->body, "issuer"), issuer);
  EXPECT_EQ(Member(metadata->body, "device_authorization_endpoint"),
            issuer + "/social/oauth/device_authorization");
  EXPECT_EQ(Member(metadata->body, "token_endpoint"), issuer + "/social/oauth/token");
  EXPECT_EQ(Member(metadata->body, "revocation_endpoint"), issuer + "/social/oauth/revoke");
}

TEST(DeviceFlow, ALimitedAuthorizationAnswersInOAuthsForm) {
  ServerConfig config = TestServer::Generous();
  // A burst of two, which the two Authorize calls below use up.
  config.limits.providerAuthorization = RateLimit{10, 2};
  TestServer server(config);
  Authorize(server);
  Authorize(server);
  auto limited = server.client->Post("/social/oauth/device_authorization", "client_id=velorin-desktop",
                                     "application/x-www-form-urlencoded");
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->status, 429);
  // A limited client still gets an OAuth error code in the body, so it can handle the refusal like
  // any other answer of the flow.
  EXPECT_EQ(Error(limited), "slow_down");
  EXPECT_FALSE(limited->get_header_value("Retry-After").empty());
}

TEST(VerificationPage, LoadingThePageIsLimitedPerAddress) {
  ServerConfig config = TestServer::Generous();
  config.limits.providerAuthorization = RateLimit{10, 3};
  TestServer server(config);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(server.client->Get("/social/device")->status, 200);
  auto limited = server.client->Get("/social/device");
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->status, 429);
}

// Once the nonces are full the oldest goes, so a flood of page loads cannot expire open forms
// at random.
TEST(VerificationPage, TheOldestNonceMakesWayFirst) {
  ServerConfig config = TestServer::Generous();
  // High enough for the more than 10,000 requests below; otherwise the limit would answer before
  // the store of nonces is full.
  config.limits.providerAuthorization = RateLimit{1'000'000, 20'000};
  TestServer server(config);
  std::string oldest = PageNonce(server);
  // One millisecond between loads gives every nonce its own issue time, so which one is oldest is
  // never in doubt.
  server.now += 1;
  std::string next = PageNonce(server);
  // Together with the two loads above this makes 10,001 nonces, one more than are kept, so exactly
  // the first is dropped. The clock moves by only 10 s in all.
  for (int i = 0; i < 9'999; ++i) {
    server.now += 1;
    server.client->Get("/social/device");
  }
  Flow flow = Authorize(server);
  auto expired = Decide(server, flow.userCode, "Ada", "approve", oldest);
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->status, 400);  // "Form expired"
  // The second-oldest nonce still works, so only one was dropped. The code is still undecided,
  // because the refused form did not touch it.
  auto kept = Decide(server, flow.userCode, "Ada", "approve", next);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->status, 200) << kept->body;
}

// Names that differ only by invisible characters are one provider user; names of nothing but
// such characters are refused.
TEST(VerificationPage, InvisibleCharactersMakeNoNewName) {
  TestServer server;
  Flow first = Authorize(server);
  ASSERT_EQ(Decide(server, first.userCode, "Ada")->status, 200);
  Flow second = Authorize(server);
  // A zero-width space after the A and a byte order mark at the end. The literal is split after
  // \x8B because the d and a that follow are hex digits too and would join the escape.
  ASSERT_EQ(Decide(server, second.userCode,
                   "A\xE2\x80\x8B"
                   "da\xEF\xBB\xBF")
                ->status,
            200);
  server.now += 5000;
  auto a = Poll(server, first);
  auto b = Poll(server, second);
  auto meA =
      server.client->Get("/social/me", {{"Authorization", "Bearer " + Member(a->body, "access_token")}});
  auto meB =
      server.client->Get("/social/me", {{"Authorization", "Bearer " + Member(b->body, "access_token")}});
  // Two flows and two tokens, but one id: both names led to the same user.
  EXPECT_EQ(Member(meA->body, "id"), Member(meB->body, "id"));
  Flow third = Authorize(server);
  EXPECT_EQ(Decide(server, third.userCode, "\xE2\x80\x8B\xE2\x80\x8B")->status, 422);
}

}  // namespace
}  // namespace Velorin::Server::Testing

namespace Velorin::Server::Testing {
namespace {

TEST(Pictures, GeneratedAvatarsForKnownUsersOnly) {
  TestServer server;
  // true creates the user when the name is not there yet.
  ProviderUser ada = server.app->store().ProviderUserByName("Ada", true);
  ProviderUser bob = server.app->store().ProviderUserByName("Bob", true);
  std::string token = NewSecretToken();
  // The store takes the token's digest and an absolute expiry in milliseconds, here one minute
  // ahead; the requests carry the plain token.
  server.app->store().AddProviderToken(Sha256(token), ada.id, "public_profile", server.now + 60'000);
  httplib::Headers bearer{{"Authorization", "Bearer " + token}};

  auto own = server.client->Get("/social/graph/me/picture?type=square&height=256&width=256", bearer);
  ASSERT_TRUE(own);
  ASSERT_EQ(own->status, 200) << own->body;
  EXPECT_EQ(own->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(own->get_header_value("Cache-Control"), "private, max-age=86400");
  EXPECT_EQ(own->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // 256 is 00 00 01 00, so the 1 stands in the third of the four bytes, at index 18.
  EXPECT_EQ(static_cast<unsigned char>(own->body[18]), 1u);  // width 256, big-endian at bytes 16-19
  // Asking by id gives the same bytes as asking for "me", so the picture depends on the user and
  // not on the path.
  auto again = server.client->Get(
      ("/social/graph/" + ada.id + "/picture?type=square&height=256&width=256").c_str(), bearer);
  EXPECT_EQ(again->body, own->body);
  auto other = server.client->Get(
      ("/social/graph/" + bob.id + "/picture?type=square&height=128&width=128").c_str(), bearer);
  ASSERT_EQ(other->status, 200);
  EXPECT_NE(other->body, own->body);

  // Unequal sides, an unsupported size or a missing type give 422. An unknown user gives 404, and
  // so does "..", which must not lead out of the path.
  const std::pair<std::string, int> refused[] = {
      {"/social/graph/me/picture?type=square&height=256&width=128", 422},
      {"/social/graph/me/picture?type=square&height=512&width=512", 422},
      {"/social/graph/me/picture?height=256&width=256", 422},
      {"/social/graph/nobody/picture?type=square&height=128&width=128", 404},
      {"/social/graph/../picture?type=square&height=128&width=128", 404},
  };
  for (const auto& [path, status] : refused)
    EXPECT_EQ(server.client->Get(path.c_str(), bearer)->status, status) << path;
  // The query is a valid one, so the 401 is due to the missing token alone.
  EXPECT_EQ(server.client->Get("/social/graph/me/picture?type=square&height=128&width=128")->status, 401);
}

}  // namespace
}  // namespace Velorin::Server::Testing
