/*
 * Checks ParseBackendUrl against a table of addresses, each either accepted and printed back
 * through ToString or refused with a telling message. An accepted address comes back normalised:
 * scheme and host in lower case, no trailing slash, and a port only where one was given.
 */
#include "platform/backend/backend_config.h"

#include <gtest/gtest.h>

namespace Velorin {
namespace {

struct UrlCase {
  const char* text;
  // Lets plain http go to a host that is not loopback; https does not need it.
  bool allowInsecure;
  const char* expected;  // the parsed address again, or nullptr when it is refused
  // Only a part of the message is compared, so its wording can change around this. Accepted rows
  // leave it empty.
  const char* errorPart = "";
};

TEST(ParseBackendUrl, TakesOnlySchemeHostAndPortAndPlainHttpOnlyToLoopback) {
  const UrlCase cases[] = {
      {"http://127.0.0.1:8470", false, "http://127.0.0.1:8470"},
      {"http://127.4.5.6:1/", false, "http://127.4.5.6:1"},
      {"http://localhost", false, "http://localhost"},
      {"HTTP://LocalHost:80", false, "http://localhost:80"},
      {"http://[::1]:8470", false, "http://[::1]:8470"},
      {"https://scores.example.org", false, "https://scores.example.org"},
      {"https://[2001:db8::1]:443", false, "https://[2001:db8::1]:443"},
      {"http://scores.example.org:8470", true, "http://scores.example.org:8470"},
      {"http://scores.example.org", false, nullptr, "plain http"},
      {"http://128.0.0.1", false, nullptr, "plain http"},
      {"http://[::2]", false, nullptr, "plain http"},
      {"http://localhost.example.org", false, nullptr, "plain http"},
      {"ftp://127.0.0.1", false, nullptr, "scheme"},
      {"127.0.0.1:8470", false, nullptr, "http://"},
      {"http://user:pw@127.0.0.1", false, nullptr, "user"},
      {"http://127.0.0.1/v1", false, nullptr, "no path"},
      {"http://127.0.0.1?x=1", false, nullptr, "query"},
      {"http://127.0.0.1/#top", false, nullptr, "fragment"},
      {"http://127.0.0.1:", false, nullptr, "port is missing"},
      {"http://127.0.0.1:0", false, nullptr, "1 to 65535"},
      {"http://127.0.0.1:65536", false, nullptr, "1 to 65535"},
      {"http://127.0.0.1:84x", false, nullptr, "1 to 65535"},
      {"http://", false, nullptr, "host"},
      {"http://[::1", false, nullptr, "closing"},
      {"http://[::1]x", false, nullptr, "only a port"},
      {"http://[nope]", false, nullptr, "IPv6"},
      {"http://bad_host", false, nullptr, "host"},
  };
  for (const UrlCase& c : cases) {
    // Names the address in any failure below, since all rows share the same checks.
    SCOPED_TRACE(c.text);
    auto url = ParseBackendUrl(c.text, c.allowInsecure);
    if (c.expected) {
      ASSERT_TRUE(url) << url.error();
      EXPECT_EQ(url->ToString(), c.expected);
    } else {
      ASSERT_FALSE(url) << url->ToString();
      EXPECT_NE(url.error().find(c.errorPart), std::string::npos) << url.error();
    }
  }
}

}  // namespace
}  // namespace Velorin
