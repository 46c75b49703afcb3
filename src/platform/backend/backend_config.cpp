/*
 * Reads the backend's address from text into a BackendUrl and decides whether plain http to it is
 * acceptable. ParseBackendUrl works from the left: it takes the scheme, cuts off what follows the
 * host and port, then reads the host and the port. The http check comes last because it needs the
 * finished host. The first broken rule ends the parse with an error text that starts with the
 * quoted input. Hosts are judged by their spelling alone; no name is looked up.
 */
#include "platform/backend/backend_config.h"

#include <arpa/inet.h>

#include <cctype>
#include <charconv>

namespace Velorin {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A host name of letters, digits, dots and hyphens, or a dotted IPv4 address.
bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  for (char c : host) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  }
  return host.front() != '.' && host.front() != '-';
}

}  // namespace

std::string BackendUrl::ToString() const {
  std::string text = scheme + "://" + host;
  if (port != 0) text += ":" + std::to_string(port);
  return text;
}

// Takes the host as BackendUrl stores it, with brackets around IPv6. Names other than localhost
// are not IPv4 text, so inet_pton refuses them and the result is false.
bool IsLoopbackHost(std::string_view host) {
  std::string lower = Lower(host);
  if (lower == "localhost" || lower == "[::1]") return true;
  in_addr address{};
  if (inet_pton(AF_INET, lower.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

Result<BackendUrl> ParseBackendUrl(std::string_view text, bool allowInsecure) {
  using R = Result<BackendUrl>;
  const std::string quoted = "\"" + std::string(text) + "\"";
  BackendUrl url;
  const std::size_t colon = text.find("://");
  if (colon == std::string_view::npos)
    return R::Fail(quoted + " is not an address: it needs http:// or https://");
  url.scheme = Lower(text.substr(0, colon));
  if (url.scheme != "http" && url.scheme != "https") {
    return R::Fail(quoted + ": the scheme must be http or https, not " + url.scheme);
  }
  std::string_view rest = text.substr(colon + 3);
  // Only an empty path or "/" may follow the host and port.
  const std::size_t end = rest.find_first_of("/?#");
  if (end != std::string_view::npos) {
    // "host/" passes, while "host/a", "host//" and "host?" are refused.
    if (rest.substr(end) != "/") {
      return R::Fail(quoted +
                     ": the address may name only a scheme, a host and a port, no path, query or fragment");
    }
    rest = rest.substr(0, end);
  }
  if (rest.find('@') != std::string_view::npos) {
    return R::Fail(quoted + ": the address may not carry a user name or password");
  }
  std::string_view portText;
  // IPv6 text has colons of its own, so the closing bracket must be found before looking for a
  // port: "[::1]:8470" splits into "::1" and ":8470".
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) return R::Fail(quoted + ": an IPv6 address needs its closing ]");
    std::string inner(rest.substr(1, close - 1));
    in6_addr address{};
    if (inet_pton(AF_INET6, inner.c_str(), &address) != 1) {
      return R::Fail(quoted + ": " + inner + " is not an IPv6 address");
    }
    url.host = "[" + Lower(inner) + "]";
    std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return R::Fail(quoted + ": only a port may follow the host");
      portText = after.substr(1);
      if (portText.empty()) return R::Fail(quoted + ": the port is missing after the colon");
    }
  } else {
    const std::size_t portColon = rest.find(':');
    std::string_view host = rest.substr(0, portColon);
    if (portColon != std::string_view::npos) {
      portText = rest.substr(portColon + 1);
      if (portText.empty()) return R::Fail(quoted + ": the port is missing after the colon");
    }
    if (!IsHostName(host)) return R::Fail(quoted + ": the host is missing or not a host name");
    url.host = Lower(host);
  }
  if (!portText.empty()) {
    int port = 0;
    auto [at, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    // from_chars stops at the first character that does not fit, so "80x" is caught by the end
    // check and "1:2" likewise. Refusing 0 keeps it free to mean that no port was given.
    if (ec != std::errc() || at != portText.data() + portText.size() || port < 1 || port > 65535) {
      return R::Fail(quoted + ": the port must be a number from 1 to 65535");
    }
    url.port = port;
  }
  if (url.scheme == "http" && !allowInsecure && !IsLoopbackHost(url.host)) {
    return R::Fail(quoted +
                   ": plain http is taken only to this machine (127.0.0.1, [::1], localhost); use https");
  }
  return R::Ok(std::move(url));
}

}  // namespace Velorin
