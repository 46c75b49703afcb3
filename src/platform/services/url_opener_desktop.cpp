// The desktop's opener program; the web build hands addresses to the browser instead
// (url_opener_desktop_web.cpp).
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/engine/log.h"
#include "platform/services/url_opener.h"

extern char** environ;

namespace Velorin {

void DesktopUrlOpener::OpenChecked(const std::string& url) {
  if (Spawn(url) > 0) Log::Info("Opening URL: " + url);
}

pid_t DesktopUrlOpener::Spawn(const std::string& url) {
  std::string program = program_;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = -1;
  int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Error("Could not start " + program_ + " to open a URL: " + std::strerror(error));
    return -1;
  }
  // The opener may stay up as long as the browser it starts; waiting on a thread of its own
  // keeps the frame loop going and leaves no zombie behind.
  std::thread([pid] {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
  }).detach();
  return pid;
}

}  // namespace Velorin
