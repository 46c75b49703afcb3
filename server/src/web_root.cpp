/*
 * Turns URL paths into files read whole from one folder, and adds CORS headers to the answers of a
 * shared HTTP server. A request's path is first checked as text, then resolved on disk and
 * compared with the root, and only then is the file or its compressed twin read. The root is made
 * canonical once, at registration, and the comparison depends on that. Type and caching follow the
 * plain file's name even when the twin's bytes go out. The CORS step runs after the route handler,
 * so it sees the headers already set.
 */
#include "web_root.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace Velorin::Server {
namespace fs = std::filesystem;

namespace {

// Compares whole path components, not characters, so /srv/web2/a is not inside /srv/web although
// the text begins alike. Both paths must be canonical, or a link or ".." could make the comparison
// meaningless.
bool Inside(const fs::path& root, const fs::path& file) {
  auto r = root.begin(), f = file.begin();
  for (; r != root.end(); ++r, ++f)
    if (f == file.end() || *r != *f) return false;
  // The root itself does not count as inside; at least one component must follow it.
  return f != file.end();
}

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // An empty file gives an empty string, not nullopt: the failed insertion marks only `out`, and
  // its text is still returned.
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Whether an Accept-Encoding header takes `coding` (a q of 0 refuses it).
bool Accepts(const std::string& header, std::string_view coding) {
  std::istringstream items(header);
  std::string item;
  while (std::getline(items, item, ',')) {
    // For a blank item the search gives npos, so the whole item is erased and matches no coding.
    item.erase(0, item.find_first_not_of(" \t"));
    std::string name = item.substr(0, item.find(';'));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name != coding) continue;
    // The first item with the name decides. With "gzip;q=0, br", gzip is refused and br, having no
    // q, is taken.
    const auto q = item.find("q=");
    return q == std::string::npos || std::strtod(item.c_str() + q + 2, nullptr) > 0;
  }
  return false;
}

}  // namespace

std::optional<fs::path> ResolveWebPath(const fs::path& root, std::string_view urlPath) {
  if (urlPath.empty() || urlPath.front() != '/') return std::nullopt;
  if (urlPath.find('\0') != std::string_view::npos || urlPath.find('\\') != std::string_view::npos)
    return std::nullopt;
  fs::path relative;
  std::string_view rest = urlPath.substr(1);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    // An empty segment before a slash is refused, as in "/a//b". "/a/" passes, because nothing is
    // left after its slash and the loop ends.
    if (segment.empty() ? slash != std::string_view::npos : (segment == "." || segment == ".."))
      return std::nullopt;
    if (!segment.empty()) relative /= std::string(segment);
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  std::error_code ec;
  // canonical fails on a path that does not exist, so a missing file leaves here as nullopt.
  fs::path file = fs::canonical(root / relative, ec);
  if (ec) return std::nullopt;
  // The index is resolved a second time because index.html may itself be a link; the check below
  // must see its real place.
  if (fs::is_directory(file, ec)) file = fs::canonical(file / "index.html", ec);
  if (ec || !fs::is_regular_file(file, ec) || !Inside(root, file)) return std::nullopt;
  return file;
}

std::string WebMimeType(const fs::path& file) {
  static const std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".gif", "image/gif"},
      {".jpg", "image/jpeg"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".ttf", "font/ttf"},
      {".woff2", "font/woff2"},
      {".ogg", "audio/ogg"},
      {".txt", "text/plain; charset=utf-8"},
      {".data", "application/octet-stream"},
  };
  // The match is case-sensitive and takes the last extension only: "a.js.br" would give ".br",
  // which is why callers pass the plain file.
  const std::string ext = file.extension().string();
  for (const auto& [e, type] : kTypes)
    if (ext == e) return type;
  return "application/octet-stream";
}

std::string WebCacheControl(std::string_view fileName) {
  // The whole name must match, with at least 8 lower-case hex digits just before the last
  // extension. "app.deadbeef.js" matches; "app.abc123.js" and "app.deadbeef.js.map" do not.
  static const std::regex kHashed(R"(.+\.[0-9a-f]{8,}\.[A-Za-z0-9]+)");
  if (std::regex_match(fileName.begin(), fileName.end(), kHashed))
    return "public, max-age=31536000, immutable";
  // The page, the service worker and anything whose name does not change with its content.
  return "no-cache";
}

void RouteWebRoot(httplib::Server& http, const fs::path& rootFolder, std::vector<std::string> origins) {
  std::error_code ec;
  const fs::path root = fs::canonical(rootFolder, ec);
  auto serve = [root](const httplib::Request& req, httplib::Response& res) {
    auto file = ResolveWebPath(root, req.path);
    if (!file) {
      res.status = 404;
      res.set_content("not found\n", "text/plain; charset=utf-8");
      return;
    }
    fs::path chosen = *file;
    const std::string accepted = req.get_header_value("Accept-Encoding");
    // The order is the preference: br wins whenever both are accepted, whatever their q values.
    for (const auto& [coding, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
      fs::path twin = *file;
      twin += suffix;
      std::error_code twinError;
      if (Accepts(accepted, coding) && fs::is_regular_file(twin, twinError)) {
        // The twin must be confined too: it could be a link of its own.
        if (auto resolved = ResolveWebPath(root, req.path + suffix);
            resolved && *resolved == fs::canonical(twin)) {
          chosen = twin;
          res.set_header("Content-Encoding", coding);
          break;
        }
      }
    }
    auto body = ReadWhole(chosen);
    if (!body) {
      res.status = 500;
      res.set_content("cannot read the file\n", "text/plain; charset=utf-8");
      return;
    }
    // Sent with the plain file too, so that a cache does not hand one encoding to a browser that
    // asked for another.
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Cache-Control", WebCacheControl(file->filename().string()));
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_content(std::move(*body), WebMimeType(*file));
  };
  // The API keeps its own routes and its JSON 404s.
  if (!rootFolder.empty()) http.Get(R"(/(?!v1/).*|/)", serve);

  // CORS: only the origins named; a preflight from another origin gets no permission.
  auto allowed = [origins = std::move(origins)](const httplib::Request& req) {
    const std::string origin = req.get_header_value("Origin");
    // Exact text comparison, so scheme and port must match too. A request without an Origin header
    // gets no CORS headers.
    return !origin.empty() && std::find(origins.begin(), origins.end(), origin) != origins.end();
  };
  http.Options(".*", [allowed](const httplib::Request& req, httplib::Response& res) {
    res.status = 204;
    if (!allowed(req)) return;
    res.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
    res.set_header("Access-Control-Max-Age", "600");
  });
  http.set_post_routing_handler([allowed](const httplib::Request& req, httplib::Response& res) {
    if (!allowed(req)) return;
    res.set_header("Access-Control-Allow-Origin", req.get_header_value("Origin"));
    // The answer now depends on the origin, so Origin joins whatever Vary value the file route
    // gave.
    res.set_header("Vary", res.has_header("Vary") ? res.get_header_value("Vary") + ", Origin" : "Origin");
  });
}

}  // namespace Velorin::Server
