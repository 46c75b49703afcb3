#pragma once
// The operator's subcommands: seed, inspect (read-only) and provider.
#include <string>
#include <vector>

namespace Velorin::Server {

// Runs `tool` with its arguments; the exit status (2 for a usage error).
int RunTool(const std::string& tool, const std::vector<std::string>& args);

}  // namespace Velorin::Server
