#include "tools.h"

#include <cstdio>

namespace Velorin::Server {

int RunTool(const std::string& tool, const std::vector<std::string>&) {
  std::fprintf(stderr, "velorin-server: %s is not available yet\n", tool.c_str());
  return 2;
}

}  // namespace Velorin::Server
