/*
 * Turns the command line of the serving program into a ServerConfig and decides whether those
 * settings may be served on the chosen address. ParseServeOptions walks the arguments once, checks
 * each value as it is read and stops at the first error; the helpers for addresses, category files
 * and rate limits do the detailed parsing. CheckConfig is a separate step, which ServerApp::Start
 * runs before it binds, so settings built without the parser pass through it too. Its rules depend
 * on the host: a loopback address lifts all of them. The helpers here that return a string report
 * a problem by its text, and an empty string means success.
 */
#include "server_config.h"

#include <filesystem>
#include <fstream>

#include "http_front.h"
#include "token_check.h"
#include "validation.h"

namespace Velorin::Server {

// Written by hand beside the parser: a new option, a changed range or a changed default has to be
// updated here as well, since nothing derives this text from the code.
const char* const kServeUsage =
    "usage: velorin-server [--listen HOST:PORT] [--db FILE | --postgres URI] [--port-file FILE] [--threads "
    "N]\n"
    "                      [--session-ttl SECONDS] [--max-boards N] [--tls-cert FILE --tls-key FILE]\n"
    "                      [--web-root DIR] [--cors-origin ORIGIN]...\n"
    "                      [--insecure-http] [--provider-open] [--provider-client ID]...\n"
    "                      [--provider-userinfo URL] [--categories FILE]\n"
    "                      [--trusted-proxy CIDR]... [--rate-limit CLASS=PER_MINUTE/BURST]...\n"
    "                      [--local-rate-limits]\n"
    "                      [--dev-auto-approve NAME] [--dev-no-rate-limits]\n"
    "                      [--dev-drop-event-answers N] [--dev-fail ROUTE]...\n"
    "       velorin-server seed|inspect|provider ... (each with --help)\n"
    "  --listen HOST:PORT   address to serve (default 127.0.0.1:8470); port 0 picks a free port\n"
    "  --db FILE            the SQLite database (default velorin-server.db)\n"
    "  --postgres URI       a PostgreSQL database shared by several server processes instead\n"
    "  --port-file FILE     write the port taken, once the server listens\n"
    "  --provider-userinfo URL  check social access tokens with this external provider\n"
    "  --threads N          worker threads answering requests at once (1-1024, default 64)\n"
    "  --session-ttl S      session lifetime in seconds (default 2592000; below 60 on loopback only)\n"
    "  --max-boards N       distinct category boards kept at most (1-4096, default 64)\n"
    "  --categories FILE    serve only these category ids, one a line (default: any valid id)\n"
    "  --tls-cert FILE, --tls-key FILE  serve HTTPS with this PEM certificate and key\n"
    "  --web-root DIR      serve the web build's files from DIR beside the API\n"
    "  --cors-origin ORIGIN  let pages from ORIGIN call the API (repeatable)\n"
    "  --insecure-http      serve plain HTTP on a non-loopback address (behind a TLS proxy)\n"
    "  --provider-open      keep the local social provider on a non-loopback address\n"
    "  --provider-client ID a client id the local provider serves (default velorin-desktop)\n"
    "  --trusted-proxy CIDR a proxy (address or block) whose X-Forwarded-For and X-Request-Id\n"
    "                       are believed (repeatable; from any other peer they are ignored)\n"
    "  --rate-limit CLASS=PER_MINUTE/BURST  change one limit (repeatable); classes: device-address,\n"
    "                       device, social, account, boards, events, provider, pictures\n"
    "  --local-rate-limits  with --postgres, count the limits in this process alone rather than\n"
    "                       in the database shared by every process\n"
    "  --dev-auto-approve NAME  approve every device authorization as NAME (loopback only; tests)\n"
    "  --dev-no-rate-limits     lift the rate limits (loopback only; load measurements)\n"
    "  --dev-drop-event-answers N  cut off the answers to the first N events after they are\n"
    "                           committed, so a client resends (loopback only; tests)\n"
    "  --dev-fail ROUTE         answer 503 to every request for this path, e.g. /v1/events;\n"
    "                           may be given again (loopback only; tests)\n";

// Judges the text alone and looks up no name. Besides the two fixed spellings it takes only the
// dotted form with four numeric parts, so a host name such as 127.example.org, which could resolve
// to anywhere, does not count as loopback. CheckConfig drops all its restrictions on a true
// answer, so widening this test widens where the test options work.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "::1") return true;
  if (!host.starts_with("127.")) return false;
  int parts = 2;  // "127" and the part being read
  int digits = 0;
  for (std::size_t i = 4; i < host.size(); ++i) {
    if (host[i] == '.') {
      // An empty part, as in 127..0.1, is refused.
      if (digits == 0) return false;
      ++parts;
      digits = 0;
    } else if (host[i] >= '0' && host[i] <= '9' && digits < 3) {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 4 && digits > 0;
}

// Splits at the last colon, because an IPv6 host has colons of its own: [::1]:8470 gives the host
// ::1, without brackets as IsLoopbackHost expects it, and the port 8470. The host may already be
// overwritten when false is returned, so a caller must not use it then.
bool ParseListenAddress(const std::string& text, std::string& host, int& port) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = text.substr(0, colon);
  if (host.front() == '[') {
    if (host.size() < 3 || host.back() != ']') return false;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    // Without brackets, ::1:80 could be an address alone or an address and a port, so it is
    // refused.
    return false;
  }
  // Port 0 is let through; ServerApp::Start then binds to any free port.
  auto parsed = ParseBoundedInt(std::string_view(text).substr(colon + 1), 0, 65535);
  if (!parsed) return false;
  port = *parsed;
  return true;
}

namespace {

// One category id a line; surrounding spaces, empty lines and lines starting with '#' are
// skipped. An error text names the line that is wrong.
std::string ReadCategories(const std::string& path, std::set<std::string, std::less<>>& out) {
  std::ifstream file(path);
  if (!file) return "--categories could not read " + path;
  std::string line;
  // Skipped lines are counted too, so the number in an error matches what an editor shows.
  for (int number = 1; std::getline(file, line); ++number) {
    std::size_t begin = line.find_first_not_of(" \t\r");
    if (begin == std::string::npos || line[begin] == '#') continue;
    // Trimming the carriage return lets files with Windows line ends work. The search for the last
    // character always finds one, since begin already points at a character that is not blank.
    std::string id = line.substr(begin, line.find_last_not_of(" \t\r") + 1 - begin);
    if (!IsCategory(id)) {
      return "--categories: line " + std::to_string(number) + " of " + path +
             " is not a category id (1 to 64 letters and digits)";
    }
    // An id listed twice is kept once.
    out.insert(std::move(id));
  }
  // This tests the whole set, not just what this file added, so it relies on the caller having
  // cleared it first.
  if (out.empty()) return "--categories: " + path + " names no category";
  return {};
}

}  // namespace

// Changes one class in place and returns an empty string, or returns the error text and leaves the
// limits as they were. For events=120/40 the equals sign is at 6 and the slash at 10, which gives
// 120 a minute and a burst of 40.
std::string SetRateLimit(RateLimits& limits, const std::string& text) {
  // Maps the class names of the command line to members of RateLimits, so a new class needs a row
  // here and its name in kServeUsage.
  static const std::pair<const char*, RateLimit RateLimits::*> kClasses[] = {
      {"device-address", &RateLimits::deviceAuthPerAddress},
      {"device", &RateLimits::deviceAuthPerDevice},
      {"social", &RateLimits::socialConnect},
      {"account", &RateLimits::account},
      {"boards", &RateLimits::boards},
      {"events", &RateLimits::events},
      {"provider", &RateLimits::providerAuthorization},
      {"pictures", &RateLimits::pictures},
  };
  const std::string usage = "--rate-limit needs CLASS=PER_MINUTE/BURST, each a number from 1 to 1000000";
  std::size_t equals = text.find('=');
  std::size_t slash = text.find('/', equals == std::string::npos ? 0 : equals);
  if (equals == std::string::npos || slash == std::string::npos) return usage;
  // The lower bound of 1 matters for both numbers: a bucket held in the process is capped at its
  // burst, so with less than one token it could never grant a request, and a rate of zero would
  // never refill it.
  auto perMinute = ParseBoundedInt(std::string_view(text).substr(equals + 1, slash - equals - 1), 1, 1000000);
  auto burst = ParseBoundedInt(std::string_view(text).substr(slash + 1), 1, 1000000);
  if (!perMinute || !burst) return usage;
  std::string name = text.substr(0, equals);
  for (auto [known, member] : kClasses) {
    if (name == known) {
      limits.*member = RateLimit{static_cast<double>(*perMinute), static_cast<double>(*burst)};
      return {};
    }
  }
  return "--rate-limit: no class " + name;
}

// Options take effect from left to right, so a repeated option with a single value keeps the last
// one, while the repeatable ones add up. Rules that involve the address wait for CheckConfig,
// because --listen may come after the options it affects.
Result<ServeOptions> ParseServeOptions(const std::vector<std::string>& args) {
  using R = Result<ServeOptions>;
  ServeOptions options;
  ServerConfig& c = options.config;
  bool explicitClients = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Takes the next argument as the option's value and moves i past it, whatever that argument
    // looks like. The reference arg was bound before, so it still names the option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a wrong option elsewhere on the line still fails.
      options.help = true;
    } else if (arg == "--listen") {
      if (!value(text) || !ParseListenAddress(text, c.host, c.port))
        return R::Fail("--listen needs HOST:PORT");
    } else if (arg == "--db") {
      if (!value(c.dbPath) || c.dbPath.empty()) return R::Fail("--db needs a file name");
    } else if (arg == "--postgres") {
      if (!value(c.postgres) || c.postgres.empty()) return R::Fail("--postgres needs a connection URI");
    } else if (arg == "--provider-userinfo") {
      if (!value(c.providerUserInfo) || !IsUserInfoUrl(c.providerUserInfo)) {
        return R::Fail("--provider-userinfo needs an https URL (http only to loopback) without query");
      }
    } else if (arg == "--port-file") {
      if (!value(c.portFile) || c.portFile.empty()) return R::Fail("--port-file needs a file name");
    } else if (arg == "--threads") {
      // A missing value and a bad number both end as an empty optional and share one message.
      auto n = value(text) ? ParseBoundedInt(text, 1, 1024) : std::nullopt;
      if (!n) return R::Fail("--threads needs a number from 1 to 1024");
      c.threads = *n;
    } else if (arg == "--session-ttl") {
      auto n = value(text) ? ParseBoundedInt(text, 1, 365 * 24 * 3600) : std::nullopt;
      if (!n) return R::Fail("--session-ttl needs seconds from 1 to 31536000");
      c.sessionTtlSeconds = *n;
    } else if (arg == "--max-boards") {
      auto n = value(text) ? ParseBoundedInt(text, 1, 4096) : std::nullopt;
      if (!n) return R::Fail("--max-boards needs a number from 1 to 4096");
      c.maxBoards = *n;
    } else if (arg == "--web-root") {
      if (!value(c.webRoot) || c.webRoot.empty()) return R::Fail("--web-root needs a folder");
      std::error_code ec;
      // The overload with an error code gives false for a path that cannot be examined, instead of
      // throwing.
      if (!std::filesystem::is_directory(c.webRoot, ec))
        return R::Fail("--web-root " + c.webRoot + " is not a folder");
    } else if (arg == "--cors-origin") {
      std::string origin;
      if (!value(origin) || origin.empty())
        return R::Fail("--cors-origin needs an origin such as https://example.org");
      c.corsOrigins.push_back(origin);
    } else if (arg == "--tls-cert") {
      if (!value(c.tlsCert) || c.tlsCert.empty()) return R::Fail("--tls-cert needs a file name");
    } else if (arg == "--tls-key") {
      if (!value(c.tlsKey) || c.tlsKey.empty()) return R::Fail("--tls-key needs a file name");
    } else if (arg == "--insecure-http") {
      c.insecureHttp = true;
    } else if (arg == "--provider-open") {
      c.providerOpen = true;
    } else if (arg == "--dev-no-rate-limits") {
      c.devNoRateLimits = true;
      // Buckets are still counted, only with limits of a billion. The list has one entry for each
      // class; a member added to RateLimits without another entry here would keep its default
      // limit. This replaces every earlier --rate-limit, while a later one still changes its own
      // class.
      RateLimit unlimited{1e9, 1e9};
      c.limits =
          RateLimits{unlimited, unlimited, unlimited, unlimited, unlimited, unlimited, unlimited, unlimited};
    } else if (arg == "--trusted-proxy") {
      if (!value(text) || !TrustedProxies::IsBlock(text))
        return R::Fail("--trusted-proxy needs an address or a CIDR block such as 10.0.0.0/24");
      c.trustedProxies.push_back(text);
    } else if (arg == "--rate-limit") {
      if (!value(text)) return R::Fail("--rate-limit needs CLASS=PER_MINUTE/BURST");
      if (std::string problem = SetRateLimit(c.limits, text); !problem.empty()) return R::Fail(problem);
    } else if (arg == "--local-rate-limits") {
      c.localRateLimits = true;
    } else if (arg == "--categories") {
      if (!value(text) || text.empty()) return R::Fail("--categories needs a file name");
      // A second --categories replaces the first list instead of adding to it.
      c.categories.clear();
      if (std::string problem = ReadCategories(text, c.categories); !problem.empty()) return R::Fail(problem);
    } else if (arg == "--dev-drop-event-answers") {
      auto n = value(text) ? ParseBoundedInt(text, 0, 1000000) : std::nullopt;
      if (!n) return R::Fail("--dev-drop-event-answers needs a number from 0 to 1000000");
      c.devDropEventAnswers = *n;
    } else if (arg == "--dev-fail") {
      // The server compares this text with the request's path, which carries no query, so a value
      // with a query or fragment is refused here.
      if (!value(text) || !text.starts_with('/') || text.find_first_of("?# ") != std::string::npos)
        return R::Fail("--dev-fail needs a path such as /v1/events");
      c.devFail.insert(text);
    } else if (arg == "--provider-client") {
      if (!value(text) || text.empty() || text.size() > 64)
        return R::Fail("--provider-client needs a client id");
      // The first --provider-client drops the default ids and later ones add to it: two options
      // leave exactly those two clients, and none keeps the default.
      if (!explicitClients) c.providerClients.clear();
      explicitClients = true;
      c.providerClients.insert(text);
    } else if (arg == "--dev-auto-approve") {
      if (!value(text)) return R::Fail("--dev-auto-approve needs a name");
      auto name = CleanDisplayName(text);
      if (!name) return R::Fail("--dev-auto-approve needs a name of 1 to 32 characters");
      // The cleaned form is stored, not the text as typed.
      c.devAutoApprove = *name;
    } else {
      return R::Fail("unknown option " + arg);
    }
  }
  // Checked after the loop because the two options may come in either order. Only the names are
  // compared here; ServerApp::Start reports a certificate or key that could not be loaded.
  if (c.tlsCert.empty() != c.tlsKey.empty()) return R::Fail("--tls-cert and --tls-key go together");
  return R::Ok(std::move(options));
}

std::string CheckConfig(const ServerConfig& config) {
  if (IsLoopbackHost(config.host)) return {};
  // The test options come first and have no override: neither TLS nor --insecure-http makes them
  // acceptable on a public address.
  if (!config.devAutoApprove.empty()) return "--dev-auto-approve is for tests on a loopback address only";
  if (config.devNoRateLimits) return "--dev-no-rate-limits is for measurements on a loopback address only";
  if (config.devDropEventAnswers > 0)
    return "--dev-drop-event-answers is for tests on a loopback address only";
  if (!config.devFail.empty()) return "--dev-fail is for tests on a loopback address only";
  if (config.sessionTtlSeconds < 60)
    return "--session-ttl below 60 seconds is for tests on a loopback address only";
  // Looking at the certificate is enough for parsed settings, since ParseServeOptions refuses one
  // without its key.
  if (config.tlsCert.empty() && !config.insecureHttp) {
    return "serving " + config.host +
           " needs --tls-cert and --tls-key, or --insecure-http behind a TLS proxy";
  }
  // TLS does not lift this check, which is about who can log in and not about how the traffic
  // travels.
  if (!config.providerOpen) {
    return "the local social provider lets anyone log in under any name; give --provider-open to serve it "
           "on " +
           config.host;
  }
  return {};
}

}  // namespace Velorin::Server
