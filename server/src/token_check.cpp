#include "token_check.h"

#include <httplib.h>

#include <atomic>
#include <chrono>

#include "platform/json/json.h"
#include "server_config.h"

namespace Velorin::Server {
namespace {

struct UserInfo {
  std::string id;
  std::string sub;
  std::string name;
  static constexpr auto kFields = std::make_tuple(
      JsonField("id", &UserInfo::id), JsonField("sub", &UserInfo::sub), JsonField("name", &UserInfo::name));
};

bool IsPictureId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Splits scheme://host[:port] from the path.
bool SplitUrl(const std::string& url, std::string& origin, std::string& host, std::string& path) {
  std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) return false;
  std::size_t slash = url.find('/', scheme + 3);
  origin = url.substr(0, slash);
  path = slash == std::string::npos ? "/" : url.substr(slash);
  std::string authority =
      url.substr(scheme + 3, (slash == std::string::npos ? url.size() : slash) - scheme - 3);
  if (authority.empty() || authority.find('@') != std::string::npos) return false;
  // An IPv6 host stands in brackets and has colons of its own, so "[::1]:8080" is cut at the
  // bracket and gives "::1".
  if (authority.front() == '[') {
    host = authority.substr(1, authority.find(']') - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  return !host.empty() && path.find_first_of("?#") == std::string::npos;
}

// Calls to the provider at once, from all routes: a slow provider then holds at most this many
// worker threads, and the calls beyond it are refused at once rather than queued.
std::atomic<int> gCallsInFlight{0};

class CallSlot {
 public:
  CallSlot() : taken_(gCallsInFlight.fetch_add(1) < kMaxProviderCalls) {}
  ~CallSlot() { gCallsInFlight.fetch_sub(1); }
  CallSlot(const CallSlot&) = delete;
  CallSlot& operator=(const CallSlot&) = delete;
  bool taken() const { return taken_; }

 private:
  bool taken_;
};

}  // namespace

bool IsUserInfoUrl(const std::string& url) {
  std::string origin, host, path;
  if (!SplitUrl(url, origin, host, path)) return false;
  if (url.starts_with("https://")) return true;
  return url.starts_with("http://") && IsLoopbackHost(host);
}

TokenCheck CheckWithProvider(const std::string& url, const std::string& token) {
  TokenCheck check;
  std::string origin, host, path;
  if (!SplitUrl(url, origin, host, path)) {
    check.outcome = TokenCheck::Outcome::Unavailable;
    return check;
  }
  CallSlot slot;
  if (!slot.taken()) {
    check.outcome = TokenCheck::Outcome::Unavailable;
    return check;
  }
  httplib::Client client(origin);
  client.set_connection_timeout(2, 0);
  client.set_read_timeout(3, 0);
  client.set_write_timeout(3, 0);
  // The answer is read under an overall deadline and a size bound, not only a timeout per read:
  // a provider sending a byte now and then, or without end, is cut off.
  const auto deadline = std::chrono::steady_clock::now() + kProviderCallDeadline;
  std::string body;
  bool cut = false;
  auto res = client.Get(path.c_str(), {{"Authorization", "Bearer " + token}, {"Accept", "application/json"}},
                        [&](const char* data, std::size_t length) {
                          body.append(data, length);
                          cut = body.size() > 16 * 1024 || std::chrono::steady_clock::now() > deadline;
                          return !cut;
                        });
  if ((!res && !cut) || (res && res->status >= 500) || std::chrono::steady_clock::now() > deadline) {
    check.outcome = TokenCheck::Outcome::Unavailable;
    return check;
  }
  if (cut || res->status != 200) return check;
  auto info = Json::Read<UserInfo>(body);
  if (!info) return check;
  std::string id = info->id.empty() ? info->sub : info->id;
  if (!IsPictureId(id) || info->name.empty()) return check;
  check.outcome = TokenCheck::Outcome::Known;
  check.user = ProviderUser{id, info->name};
  return check;
}

}  // namespace Velorin::Server
