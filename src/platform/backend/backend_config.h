#pragma once
// Where the game backend is: an address of scheme, host and optional port, nothing more. Session
// tokens travel with every request, so plain http is taken only to this machine (127.0.0.0/8,
// [::1], localhost) unless the player explicitly allows an insecure backend.
#include <string>
#include <string_view>

#include "platform/engine/result.h"

namespace Velorin {

struct BackendUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // an IPv6 address keeps its brackets, such as "[::1]"
  int port = 0;        // 0: the scheme's own port

  // The address in the form the HTTP client takes, such as "http://127.0.0.1:8470".
  std::string ToString() const;
};

// 127.0.0.0/8, [::1] and localhost (in any letter case).
bool IsLoopbackHost(std::string_view host);

// Reads "scheme://host[:port][/]"; an error text says what is wrong with any other form.
Result<BackendUrl> ParseBackendUrl(std::string_view text, bool allowInsecure);

}  // namespace Velorin
