// The verification page in a real browser: headless Chromium submits the page's form with a
// hostile name, the same POST a player's browser sends; the page it shows has the name escaped
// and the pending device flow is complete.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "test_server.h"
#include "tokens.h"

namespace Velorin::Server::Testing {
namespace {

namespace fs = std::filesystem;

std::string Member(const std::string& json, const std::string& name) {
  std::string key = "\"" + name + "\":\"";
  auto at = json.find(key);
  if (at == std::string::npos) return {};
  auto begin = at + key.size();
  return json.substr(begin, json.find('"', begin) - begin);
}

// Runs the browser on `url` and gives the DOM it ends with.
std::string DumpDom(const fs::path& folder, const std::string& url) {
  fs::path out = folder / "dom.html";
  pid_t pid = fork();
  if (pid == 0) {
    std::string profile = "--user-data-dir=" + (folder / "profile").string();
    std::FILE* dom = std::freopen(out.c_str(), "w", stdout);
    std::FILE* quiet = std::freopen((folder / "browser.log").c_str(), "w", stderr);
    (void)dom;
    (void)quiet;
    execl(VELORIN_CHROMIUM, VELORIN_CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", profile.c_str(),
          "--virtual-time-budget=5000", "--dump-dom", url.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream file(out);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Browser, VerificationFormCompletesAFlowAndEscapesTheName) {
  if (std::string(VELORIN_CHROMIUM).empty()) GTEST_SKIP() << "chromium is not installed";
  fs::path folder = fs::temp_directory_path() / ("velorin-browser-" + NewRandomHex(6));
  fs::create_directories(folder);
  TestServer server;
  server.now = std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  // Chromium now and then starts, prints nothing and leaves (seen under a loaded sanitizer run):
  // an empty page is a browser that did not run, so the whole flow is tried again, up to five
  // times, a little later each time; any page it did print is judged as it stands.
  std::string deviceCode, dom;
  std::string browserLog;
  for (int attempt = 0; attempt < 5 && dom.empty(); ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500 * attempt));
    auto flow = server.client->Post("/social/oauth/device_authorization", "client_id=velorin-desktop",
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(flow);
    deviceCode = Member(flow->body, "device_code");
    auto page = server.client->Get("/social/device");
    std::string key = "name=\"nonce\" value=\"";
    auto at = page->body.find(key) + key.size();
    std::string nonce = page->body.substr(at, page->body.find('"', at) - at);

    // A page of the test's own that fills in and submits the verification form on load.
    std::string action = "http://127.0.0.1:" + std::to_string(server.app->port()) + "/social/device";
    std::ofstream(folder / "submit.html")
        << "<!DOCTYPE html><html><body onload=\"document.forms[0].submit()\"><form method=\"post\" action=\""
        << action << "\"><input name=\"nonce\" value=\"" << nonce << "\"><input name=\"user_code\" value=\""
        << Member(flow->body, "user_code")
        << "\"><input name=\"name\" value=\"&lt;script&gt;alert(1)&lt;/script&gt;\">"
        << "<input name=\"action\" value=\"approve\"></form></body></html>";
    dom = DumpDom(folder, "file://" + (folder / "submit.html").string());
    std::ifstream log(folder / "browser.log");
    browserLog = std::string(std::istreambuf_iterator<char>(log), {});
    fs::remove_all(folder / "profile");
  }
  fs::remove_all(folder);

  ASSERT_FALSE(dom.empty()) << "the browser printed no page; its last words:\n" << browserLog;
  EXPECT_NE(dom.find("<title>Signed in</title>"), std::string::npos) << dom;
  EXPECT_NE(dom.find("<strong>&lt;script&gt;alert(1)&lt;/script&gt;</strong>"), std::string::npos) << dom;
  EXPECT_EQ(dom.find("<script"), std::string::npos) << dom;

  server.now += 5000;
  auto token = server.client->Post(
      "/social/oauth/token",
      "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Adevice_code&client_id=velorin-desktop"
      "&device_code=" +
          deviceCode,
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(token);
  EXPECT_EQ(token->status, 200) << token->body;
  auto me =
      server.client->Get("/social/me", {{"Authorization", "Bearer " + Member(token->body, "access_token")}});
  EXPECT_EQ(Member(me->body, "name"), "<script>alert(1)</script>");
}

}  // namespace
}  // namespace Velorin::Server::Testing
