// The web build's files beside the API: confined paths, types, caching, precompressed twins, CORS.
#include "web_root.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "test_server.h"

namespace Velorin::Server::Testing {
namespace {
namespace fs = std::filesystem;

// An ofstream does not create folders, so the parents are made first. The temporary stream closes
// at the end of the statement, so the file is complete when the next step reads it.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The folder `base` holds the served folder `site` and, beside it, secret.txt, so that a path
// leading out of the root has a real file to reach.
struct WebRootTest : ::testing::Test {
  void SetUp() override {
    base = fs::temp_directory_path() / ("velorin-web-root-" + std::to_string(::getpid()));
    // The name depends on the process id alone, so it is the same for each test of a run and can
    // return in a later one. Leftovers are cleared first, or creating the links would fail.
    fs::remove_all(base);
    root = base / "site";
    Write(root / "index.html", "<!doctype html>page");
    Write(root / "velorin.wasm", "\0asm");
    Write(root / "velorin.0123abcd.js", "hashed");
    Write(root / "velorin.js", "plain");
    Write(root / "velorin.js.br", "brotli");
    Write(root / "sub/index.html", "sub page");
    Write(base / "secret.txt", "outside");
    // The request path of this link looks harmless; its target alone lies outside the root. The
    // directory link below does the same one level up.
    fs::create_symlink(base / "secret.txt", root / "leak.txt");
    fs::create_directory_symlink(base, root / "up");
    // canonical needs an existing path, so it comes after the files are written. The temporary
    // folder may itself lie behind a link, and the expected paths are built from the resolved
    // form.
    root = fs::canonical(root);
  }
  void TearDown() override { fs::remove_all(base); }
  fs::path base, root;
};

TEST_F(WebRootTest, PathsStayInsideTheRoot) {
  EXPECT_EQ(ResolveWebPath(root, "/"), root / "index.html");
  EXPECT_EQ(ResolveWebPath(root, "/sub/"), root / "sub/index.html");
  EXPECT_EQ(ResolveWebPath(root, "/velorin.wasm"), root / "velorin.wasm");
  // Dot segments are refused even where they would end inside the root, as in /sub/../index.html.
  // The two linked paths do exist and are refused for where they lead.
  for (const char* refused : {"/../secret.txt", "/sub/../index.html", "/./index.html", "//index.html",
                              "/leak.txt", "/up/secret.txt", "/missing", "relative", "/a\\b"})
    EXPECT_FALSE(ResolveWebPath(root, refused)) << refused;
}

TEST_F(WebRootTest, TypesAndCaching) {
  EXPECT_EQ(WebMimeType("velorin.wasm"), "application/wasm");
  EXPECT_EQ(WebMimeType("index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(WebMimeType("x.unknown"), "application/octet-stream");
  // A hash between name and extension marks content that never changes under that name, so it may
  // be kept for 31536000 seconds, which is 365 days. Without a hash the answer is no-cache: a
  // browser may store the file but must ask before using it again.
  EXPECT_EQ(WebCacheControl("velorin.0123abcd.js"), "public, max-age=31536000, immutable");
  EXPECT_EQ(WebCacheControl("index.html"), "no-cache");
  EXPECT_EQ(WebCacheControl("velorin.js"), "no-cache");
  // What web/pack.mjs writes: hashed game files and resources kept, the service worker and the
  // manifest asked again on every visit, so an update is seen.
  EXPECT_EQ(WebCacheControl("velorin.4cf4e4a82fb8.wasm"), "public, max-age=31536000, immutable");
  EXPECT_EQ(WebCacheControl("AN01_Head_and_Neck.a418def546b1.gif"), "public, max-age=31536000, immutable");
  EXPECT_EQ(WebCacheControl("sw.js"), "no-cache");
  EXPECT_EQ(WebCacheControl("manifest.webmanifest"), "no-cache");
  EXPECT_EQ(WebMimeType("manifest.webmanifest"), "application/manifest+json");
}

TEST_F(WebRootTest, ServesBesideTheApiWithTwinsAndCorsForNamedOriginsOnly) {
  ServerConfig config = TestServer::Generous();
  config.webRoot = root.string();
  config.corsOrigins = {"https://play.example"};
  // The constructor replaces host, port, clock and log in its copy of the config and leaves
  // webRoot and corsOrigins as set here.
  TestServer server(config);

  auto page = server.client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, "<!doctype html>page");
  EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
  auto wasm = server.client->Get("/velorin.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
  // A link that leads outside answers like a missing file.
  EXPECT_EQ(server.client->Get("/leak.txt")->status, 404);
  EXPECT_EQ(server.client->Get("/v1/health")->status, 200);

  // The twin and the original hold different words, so the body shows which of the two files was
  // sent.
  auto brotli = server.client->Get("/velorin.js", {{"Accept-Encoding", "gzip, br"}});
  ASSERT_TRUE(brotli);
  EXPECT_EQ(brotli->get_header_value("Content-Encoding"), "br");
  EXPECT_EQ(brotli->body, "brotli");
  // In HTTP q=0 means not acceptable, so merely finding "br" in the header is not enough to send
  // the twin. There is no gzip twin here, which leaves the plain file.
  auto plain = server.client->Get("/velorin.js", {{"Accept-Encoding", "gzip, br;q=0"}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->body, "plain");

  auto named = server.client->Get("/v1/health", {{"Origin", "https://play.example"}});
  EXPECT_EQ(named->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
  // The request is still answered. Without the header a browser keeps the response from the page
  // that asked.
  auto other = server.client->Get("/v1/health", {{"Origin", "https://evil.example"}});
  EXPECT_FALSE(other->has_header("Access-Control-Allow-Origin"));
  auto preflight = server.client->Options("/v1/events", {{"Origin", "https://evil.example"}});
  ASSERT_TRUE(preflight);
  EXPECT_FALSE(preflight->has_header("Access-Control-Allow-Methods"));
}

}  // namespace
}  // namespace Velorin::Server::Testing
